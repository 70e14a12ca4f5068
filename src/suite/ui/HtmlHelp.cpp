#include "suite/ui/HtmlHelp.h"

#include <QFileInfo>
#include <QProcess>

namespace {

std::unique_ptr<HtmlHelp>& HelpImpostato() {
    static std::unique_ptr<HtmlHelp> help;
    return help;
}

}  // namespace

HtmlHelpDesktop::HtmlHelpDesktop(QString visualizzatore)
    : m_visualizzatore(std::move(visualizzatore)) {}

void HtmlHelpDesktop::Esegui(QWidget*, const QString& file, int comando, int32_t) {
    if (comando != kMostraIndice && comando != kMostraParole) {
        return;
    }
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || !info.isFile()) {
        return;
    }
    // The absolute path never starts with "-", so the viewer cannot take it for an option.
    QProcess::startDetached(m_visualizzatore, {info.absoluteFilePath()});
}

HtmlHelp& HtmlHelpAttivo() {
    auto& impostato = HelpImpostato();
    if (!impostato) {
        impostato = std::make_unique<HtmlHelpDesktop>();
    }
    return *impostato;
}

std::unique_ptr<HtmlHelp> ImpostaHtmlHelp(std::unique_ptr<HtmlHelp> help) {
    auto& impostato = HelpImpostato();
    std::swap(impostato, help);
    return help;
}
