#pragma once

#include <QString>
#include <cstdint>
#include <memory>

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

// The viewer the program uses: the desktop's unless another was set. ImpostaHtmlHelp returns
// the one it replaces; null restores the desktop's.
HtmlHelp& HtmlHelpAttivo();
std::unique_ptr<HtmlHelp> ImpostaHtmlHelp(std::unique_ptr<HtmlHelp> help);
