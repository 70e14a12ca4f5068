#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The help viewer of .chm files, addressed by HTML Help commands.
class HtmlHelp {
public:
    // The commands the program sends.
    static constexpr int kMostraIndice = 1;     // table of contents, data 0
    static constexpr int kMostraParole = 2;     // index, data 0
    static constexpr int kMostraContesto = 15;  // the page of a context id, data = the id

    virtual ~HtmlHelp() = default;
    // Sends one command about the file; the program looks at no result.
    virtual void Esegui(QWidget* proprietario, const QString& file, int comando, int32_t dati) = 0;
};

// The page of a .chm file that a context id opens, read from the file's own map (the compiled
// [MAP] and [ALIAS] of its help project): its path inside the file, "/pagine/clienti.htm".
// Nothing when the file maps no such id, or is not a help file that can be read.
std::optional<QString> PaginaContesto(const QString& file, int32_t contesto);

// Starts a program with its arguments, without a shell and without waiting for it.
using AvvioProgramma = std::function<void(const QString& programma, const QStringList& argomenti)>;

// Opens the help file with a CHM viewer that can be sent to a page and to the index (kchmviewer):
// command 1 opens the file (the table of contents beside its first page), 2 its index, 15 the
// page the file maps to the context id, or the file at its start when it maps no such id. The
// commands about one file within one turn of the event loop end in one viewer window showing
// the last of them, as HTML Help's single window does (F1 sends the table of contents, then the
// context page). Only an existing regular file is opened, by its absolute path.
class HtmlHelpChm : public HtmlHelp {
public:
    explicit HtmlHelpChm(QString visualizzatore = QStringLiteral("kchmviewer"),
                         AvvioProgramma avvia = {});
    ~HtmlHelpChm() override;
    void Esegui(QWidget* proprietario, const QString& file, int comando, int32_t dati) override;

private:
    void AvviaInAttesa();

    QString m_visualizzatore;
    AvvioProgramma m_avvia;
    QString m_fileInAttesa;  // the file of the viewer still to start in this turn, "" when none
    QStringList m_argomentiInAttesa;
    QObject m_turno;  // receives the start at the end of the turn; gone with the viewer
};

// Opens the help file with the desktop's viewer. Desktop viewers take no context id and no
// index: the table of contents and the index open the file at its start, a context page is not
// honoured. Only an existing regular file is opened; the viewer is started directly with the
// file's absolute path as its one argument, never through a shell.
class HtmlHelpDesktop : public HtmlHelp {
public:
    explicit HtmlHelpDesktop(QString visualizzatore = QStringLiteral("xdg-open"));
    void Esegui(QWidget* proprietario, const QString& file, int comando, int32_t dati) override;

private:
    QString m_visualizzatore;
};

// The viewer the program uses, unless another was set: kchmviewer when it is installed, else the
// desktop's. ImpostaHtmlHelp returns the one it replaces; null restores the default.
HtmlHelp& HtmlHelpAttivo();
std::unique_ptr<HtmlHelp> ImpostaHtmlHelp(std::unique_ptr<HtmlHelp> help);
