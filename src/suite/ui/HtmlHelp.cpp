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
#include <sys/types.h>
#include <unistd.h>
#include <csignal>
#ifdef __linux__
#include <sys/prctl.h>
#endif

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

// One viewer: its process, and the watch on the window it belongs to.
struct VisoriHelp::Visore {
    QProcess* processo = nullptr;
    QMetaObject::Connection sorveglianza;
};

namespace {

// How long a viewer is given to go after SIGTERM, and after SIGKILL.
constexpr int kAttesaFine = 1000;

// Sends the signal to the viewer's process group, or to the viewer alone when the group is not
// there (the viewer has not made it yet).
void Segnala(qint64 pid, int segnale) {
    if (pid <= 0) {
        return;
    }
    if (::kill(static_cast<pid_t>(-pid), segnale) != 0) {
        ::kill(static_cast<pid_t>(pid), segnale);
    }
}

// Ends a viewer's process and lets the object go. While the viewer still runs its process
// group is its own (its id is the viewer's): the group is signalled only then, never once the
// id may have been handed on.
void Termina(QProcess* processo) {
    if (!processo) {
        return;
    }
    processo->disconnect();
    if (processo->state() != QProcess::NotRunning) {
        const qint64 pid = processo->processId();
        Segnala(pid, SIGTERM);
        if (!processo->waitForFinished(kAttesaFine)) {
            Segnala(pid, SIGKILL);
            processo->waitForFinished(kAttesaFine);
        }
    }
    processo->deleteLater();
}

}  // namespace

VisoriHelp::VisoriHelp(QString programma) : m_programma(std::move(programma)) {}

VisoriHelp::~VisoriHelp() {
    ChiudiTutti();
}

void VisoriHelp::Avvia(const QString& chiave, const QStringList& argomenti, QWidget* proprietario) {
    Chiudi(chiave);
    auto* processo = new QProcess(&m_contesto);
    processo->setProgram(m_programma);
    processo->setArguments(argomenti);
    processo->setStandardInputFile(QProcess::nullDevice());
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setStandardErrorFile(QProcess::nullDevice());
    const pid_t padre = ::getpid();
    processo->setChildProcessModifier([padre] {
        // In the child, before the viewer runs: a process group of its own, and an end
        // together with the program, also when the program is killed.
        ::setpgid(0, 0);
#ifdef __linux__
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
        if (::getppid() != padre) {
            ::_exit(127);  // the program went before the signal was armed
        }
    });
    processo->start();
    if (!processo->waitForStarted(kAttesaFine)) {
        Termina(processo);
        return;
    }
    auto visore = std::make_shared<Visore>();
    visore->processo = processo;
    // A viewer the user closed is forgotten: the next command starts a new one.
    QObject::connect(processo, &QProcess::finished, &m_contesto, [this, chiave, processo] {
        const auto it = m_visori.constFind(chiave);
        if (it != m_visori.cend() && (*it)->processo == processo) {
            QObject::disconnect((*it)->sorveglianza);
            m_visori.remove(chiave);
        }
        processo->deleteLater();
    });
    m_visori.insert(chiave, visore);
    Sorveglia(chiave, visore, proprietario);
}

void VisoriHelp::Sorveglia(const QString& chiave, const std::shared_ptr<Visore>& visore,
                           QWidget* proprietario) {
    QWidget* finestra = proprietario ? proprietario->window() : nullptr;
    if (!finestra) {
        return;
    }
    // The window goes (unloaded, or a box closed): so does the viewer, unless a later command
    // has started another one for the file since.
    const std::weak_ptr<Visore> debole = visore;
    visore->sorveglianza =
        QObject::connect(finestra, &QObject::destroyed, &m_contesto, [this, chiave, debole] {
            const auto it = m_visori.constFind(chiave);
            if (it != m_visori.cend() && *it == debole.lock()) {
                Chiudi(chiave);
            }
        });
}

void VisoriHelp::Chiudi(const QString& chiave) {
    const std::shared_ptr<Visore> visore = m_visori.take(chiave);
    if (visore) {
        QObject::disconnect(visore->sorveglianza);
        Termina(visore->processo);
    }
}

void VisoriHelp::ChiudiTutti() {
    const QStringList chiavi = m_visori.keys();
    for (const QString& chiave : chiavi) {
        Chiudi(chiave);
    }
}

qint64 VisoriHelp::Pid(const QString& chiave) const {
    const auto it = m_visori.constFind(chiave);
    if (it == m_visori.cend() || (*it)->processo->state() == QProcess::NotRunning) {
        return 0;
    }
    return (*it)->processo->processId();
}

HtmlHelpChm::HtmlHelpChm(QString visualizzatore) : m_visori(std::move(visualizzatore)) {}

HtmlHelpChm::~HtmlHelpChm() {
    // A start still waiting is dropped with the help; the viewers end with m_visori.
    m_fileInAttesa.clear();
}

void HtmlHelpChm::Esegui(QWidget* proprietario, const QString& file, int comando, int32_t dati) {
    if (file.trimmed().isEmpty()) {
        return;
    }
    // An absolute path never starts with "-", so the viewer cannot take it for an option.
    const QString percorso = QFileInfo(file).absoluteFilePath();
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
    m_proprietarioInAttesa = proprietario;
    if (!QCoreApplication::instance()) {
        AvviaInAttesa();
    } else if (!programmato) {
        QMetaObject::invokeMethod(
            &m_turno, [this] { AvviaInAttesa(); }, Qt::QueuedConnection);
    }
}

void HtmlHelpChm::ChiudiVisori() {
    m_fileInAttesa.clear();
    m_visori.ChiudiTutti();
}

qint64 HtmlHelpChm::PidVisore(const QString& file) const {
    return m_visori.Pid(QFileInfo(file).absoluteFilePath());
}

void HtmlHelpChm::AvviaInAttesa() {
    if (m_fileInAttesa.isEmpty()) {
        return;
    }
    const QString file = std::exchange(m_fileInAttesa, {});
    m_visori.Avvia(file, std::exchange(m_argomentiInAttesa, {}),
                   std::exchange(m_proprietarioInAttesa, nullptr));
}

HtmlHelpDesktop::HtmlHelpDesktop(QString visualizzatore) : m_visori(std::move(visualizzatore)) {}

void HtmlHelpDesktop::Esegui(QWidget* proprietario, const QString& file, int comando, int32_t) {
    if (comando != kMostraIndice && comando != kMostraParole) {
        return;
    }
    const QString percorso = FileDaAprire(file);
    if (!percorso.isEmpty()) {
        m_visori.Avvia(percorso, {percorso}, proprietario);
    }
}

void HtmlHelpDesktop::ChiudiVisori() {
    m_visori.ChiudiTutti();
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

void ChiudiHtmlHelp() {
    if (const auto& impostato = HelpImpostato()) {
        impostato->ChiudiVisori();
    }
}

std::unique_ptr<HtmlHelp> ImpostaHtmlHelp(std::unique_ptr<HtmlHelp> help) {
    auto& impostato = HelpImpostato();
    std::swap(impostato, help);
    return help;
}
