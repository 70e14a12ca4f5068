#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

// The help viewer of .chm files, addressed by HTML Help commands.
class HtmlHelp {
public:
    // The commands the program sends.
    static constexpr int kMostraIndice = 1;     // table of contents, data 0
    static constexpr int kMostraParole = 2;     // index, data 0
    static constexpr int kMostraContesto = 15;  // the page of a context id, data = the id

    virtual ~HtmlHelp() = default;
    // Sends one command about the file; the program looks at no result. The viewer belongs to
    // the window `proprietario` (to its top-level window): it ends when that window goes.
    virtual void Esegui(QWidget* proprietario, const QString& file, int comando, int32_t dati) = 0;
    // Ends every viewer this help started; a start still waiting is dropped. The program calls
    // it on its way out.
    virtual void ChiudiVisori() {}
    // True when the viewer tells the user itself that a help file is missing (it is then
    // handed the file all the same); false when the program must.
    virtual bool SegnalaFileMancante() const { return false; }
};

// The page of a .chm file that a context id opens, read from the file's own map (the compiled
// [MAP] and [ALIAS] of its help project): its path inside the file, "/pagine/clienti.htm".
// Nothing when the file maps no such id, or is not a help file that can be read.
std::optional<QString> PaginaContesto(const QString& file, int32_t contesto);

// The viewers a help starts, one per help file: each is a child process of the program, in a
// process group of its own, with its standard input, output and error on the null device (the
// viewers' chatter stays out of the program's). A viewer ends when the window that last asked
// for it goes, on ChiudiTutti, when this object goes, and, on Linux, when the program dies.
// Ending one sends its process group SIGTERM, then SIGKILL when it has not gone within a
// moment: what it started in its group goes with it.
class VisoriHelp {
public:
    explicit VisoriHelp(QString programma);
    ~VisoriHelp();
    VisoriHelp(const VisoriHelp&) = delete;
    VisoriHelp& operator=(const VisoriHelp&) = delete;

    // Ends the viewer of `chiave` if one runs, then starts the program with the arguments as
    // the new viewer of `chiave`, owned by the top-level window of `proprietario` (none when
    // null). A program that cannot be started leaves no viewer.
    void Avvia(const QString& chiave, const QStringList& argomenti, QWidget* proprietario);
    // Ends every viewer.
    void ChiudiTutti();
    // The process id of the running viewer of `chiave`, 0 when none runs.
    qint64 Pid(const QString& chiave) const;

private:
    struct Visore;
    void Chiudi(const QString& chiave);
    void Sorveglia(const QString& chiave, const std::shared_ptr<Visore>& visore,
                   QWidget* proprietario);

    QString m_programma;
    QObject m_contesto;  // parent of the processes, context of their connections
    QHash<QString, std::shared_ptr<Visore>> m_visori;
};

// Opens the help file with a CHM viewer that can be sent to a page and to the index (kchmviewer):
// command 1 opens the file (the table of contents beside its first page), 2 its index, 15 the
// page the file maps to the context id, or the file at its start when it maps no such id. The
// commands about one file within one turn of the event loop end in one viewer showing the last
// of them, as HTML Help's single window does (F1 sends the table of contents, then the context
// page). There is at most one viewer per help file: a later command ends the running one and
// starts it again at the new page (simpler and sturdier than handing the page to the running
// viewer). A file is handed over by its absolute path, also when it is missing: the viewer
// tells the user it cannot open it.
class HtmlHelpChm : public HtmlHelp {
public:
    explicit HtmlHelpChm(QString visualizzatore = QStringLiteral("kchmviewer"));
    ~HtmlHelpChm() override;
    void Esegui(QWidget* proprietario, const QString& file, int comando, int32_t dati) override;
    void ChiudiVisori() override;
    bool SegnalaFileMancante() const override { return true; }
    // The process id of the viewer of the file while it runs, else 0.
    qint64 PidVisore(const QString& file) const;

private:
    void AvviaInAttesa();

    VisoriHelp m_visori;
    QString m_fileInAttesa;  // the file of the viewer still to start in this turn, "" when none
    QStringList m_argomentiInAttesa;
    QPointer<QWidget> m_proprietarioInAttesa;
    QObject m_turno;  // receives the start at the end of the turn; gone with the viewer
};

// Opens the help file with the desktop's viewer. Desktop viewers take no context id and no
// index: the table of contents and the index open the file at its start, a context page is not
// honoured. Only an existing regular file is opened; the viewer is started directly with the
// file's absolute path as its one argument, never through a shell, at most one per help file
// (a later command ends the one started before). What the started program hands on to a
// viewer outside its process group (a desktop service) cannot be ended from here.
class HtmlHelpDesktop : public HtmlHelp {
public:
    explicit HtmlHelpDesktop(QString visualizzatore = QStringLiteral("xdg-open"));
    void Esegui(QWidget* proprietario, const QString& file, int comando, int32_t dati) override;
    void ChiudiVisori() override;

private:
    VisoriHelp m_visori;
};

// The viewer the program uses, unless another was set: kchmviewer when it is installed, else the
// desktop's. ImpostaHtmlHelp returns the one it replaces; null restores the default.
HtmlHelp& HtmlHelpAttivo();
std::unique_ptr<HtmlHelp> ImpostaHtmlHelp(std::unique_ptr<HtmlHelp> help);
// Ends the viewers of the help in use, when one was set up (none is created for it).
void ChiudiHtmlHelp();
