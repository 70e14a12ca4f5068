#include "suite/ui/HtmlHelp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <utility>

#include <chm_lib.h>

namespace {

std::unique_ptr<HtmlHelp>& HelpImpostato() {
    static std::unique_ptr<HtmlHelp> help;
    return help;
}

// A damaged file may claim any length: a map larger than this is not read.
constexpr qint64 kMassimoOggettoChm = 64 * 1024 * 1024;

struct ChiudiChm {
    void operator()(chmFile* chm) const { chm_close(chm); }
};

// One internal file of the help file, empty when it is missing or cannot be read whole.
QByteArray LeggiOggettoChm(chmFile* chm, const char* percorso) {
    chmUnitInfo info{};
    if (chm_resolve_object(chm, percorso, &info) != CHM_RESOLVE_SUCCESS ||
        info.length > static_cast<LONGUINT64>(kMassimoOggettoChm)) {
        return {};
    }
    QByteArray dati(static_cast<qsizetype>(info.length), '\0');
    const LONGINT64 letti = chm_retrieve_object(
        chm, &info, reinterpret_cast<unsigned char*>(dati.data()), 0, info.length);
    return letti == static_cast<LONGINT64>(info.length) ? dati : QByteArray();
}

// A page name of the map: UTF-8 when it reads as such, else the single-byte text help
// compilers write.
QString TestoPagina(const QByteArray& byte) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString testo = utf8(byte);
    return utf8.hasError() ? QString::fromLatin1(byte) : testo;
}

// The absolute path of an existing regular file, "" otherwise. An absolute path never starts
// with "-", so a viewer cannot take it for an option.
QString FileDaAprire(const QString& file) {
    const QFileInfo info(file);
    return !file.isEmpty() && info.isFile() ? info.absoluteFilePath() : QString();
}

}  // namespace

std::optional<QString> PaginaContesto(const QString& file, int32_t contesto) {
    const std::unique_ptr<chmFile, ChiudiChm> chm(chm_open(QFile::encodeName(file).constData()));
    if (!chm) {
        return std::nullopt;
    }
    // "#IVB": the length of what follows, then (context id, offset in "#STRINGS") pairs, every
    // number 32-bit little-endian; "#STRINGS" holds the page names, each ending in a NUL.
    const QByteArray mappa = LeggiOggettoChm(chm.get(), "/#IVB");
    if (mappa.size() < 4) {
        return std::nullopt;
    }
    const qsizetype fine =
        std::min<qsizetype>(mappa.size(), 4 + qFromLittleEndian<quint32>(mappa.constData()));
    for (qsizetype i = 4; i + 8 <= fine; i += 8) {
        if (qFromLittleEndian<qint32>(mappa.constData() + i) != contesto) {
            continue;
        }
        const QByteArray testi = LeggiOggettoChm(chm.get(), "/#STRINGS");
        const quint32 posizione = qFromLittleEndian<quint32>(mappa.constData() + i + 4);
        if (posizione >= static_cast<quint32>(testi.size())) {
            return std::nullopt;
        }
        const qsizetype nul = testi.indexOf('\0', posizione);
        QString pagina =
            TestoPagina(testi.mid(posizione, nul < 0 ? -1 : nul - posizione)).replace(u'\\', u'/');
        while (pagina.startsWith(u'/')) {
            pagina.remove(0, 1);
        }
        if (pagina.isEmpty()) {
            return std::nullopt;
        }
        return QStringLiteral("/") + pagina;
    }
    return std::nullopt;
}

HtmlHelpChm::HtmlHelpChm(QString visualizzatore, AvvioProgramma avvia)
    : m_visualizzatore(std::move(visualizzatore)), m_avvia(std::move(avvia)) {
    if (!m_avvia) {
        m_avvia = [](const QString& programma, const QStringList& argomenti) {
            QProcess::startDetached(programma, argomenti);
        };
    }
}

HtmlHelpChm::~HtmlHelpChm() {
    AvviaInAttesa();
}

void HtmlHelpChm::Esegui(QWidget*, const QString& file, int comando, int32_t dati) {
    const QString percorso = FileDaAprire(file);
    if (percorso.isEmpty()) {
        return;
    }
    QStringList argomenti;
    if (comando == kMostraParole) {
        // The viewer opens its index tab only to look a keyword up: a blank one shows the
        // index with nothing looked up, as HTML Help's index without a keyword.
        argomenti << QStringLiteral("-index") << QStringLiteral(" ");
    } else if (comando == kMostraContesto) {
        if (const auto pagina = PaginaContesto(percorso, dati)) {
            argomenti << QStringLiteral("-showPage") << *pagina;
        }
    } else if (comando != kMostraIndice) {
        return;
    }
    argomenti << percorso;

    if (m_fileInAttesa != percorso) {
        AvviaInAttesa();
    }
    const bool programmato = !m_fileInAttesa.isEmpty();
    m_fileInAttesa = percorso;
    m_argomentiInAttesa = argomenti;
    if (!QCoreApplication::instance()) {
        AvviaInAttesa();
    } else if (!programmato) {
        QMetaObject::invokeMethod(
            &m_turno, [this] { AvviaInAttesa(); }, Qt::QueuedConnection);
    }
}

void HtmlHelpChm::AvviaInAttesa() {
    if (m_fileInAttesa.isEmpty()) {
        return;
    }
    m_fileInAttesa.clear();
    m_avvia(m_visualizzatore, std::exchange(m_argomentiInAttesa, {}));
}

HtmlHelpDesktop::HtmlHelpDesktop(QString visualizzatore)
    : m_visualizzatore(std::move(visualizzatore)) {}

void HtmlHelpDesktop::Esegui(QWidget*, const QString& file, int comando, int32_t) {
    if (comando != kMostraIndice && comando != kMostraParole) {
        return;
    }
    const QString percorso = FileDaAprire(file);
    if (!percorso.isEmpty()) {
        QProcess::startDetached(m_visualizzatore, {percorso});
    }
}

HtmlHelp& HtmlHelpAttivo() {
    auto& impostato = HelpImpostato();
    if (!impostato) {
        const QString chm = QStandardPaths::findExecutable(QStringLiteral("kchmviewer"));
        if (chm.isEmpty()) {
            impostato = std::make_unique<HtmlHelpDesktop>();
        } else {
            impostato = std::make_unique<HtmlHelpChm>(chm);
        }
    }
    return *impostato;
}

std::unique_ptr<HtmlHelp> ImpostaHtmlHelp(std::unique_ptr<HtmlHelp> help) {
    auto& impostato = HelpImpostato();
    std::swap(impostato, help);
    return help;
}
