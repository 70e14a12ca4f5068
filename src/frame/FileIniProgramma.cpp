/*
 * Locates the program's INI files and reads the few settings start-up needs from them.
 * CercaFileIni tries a fixed, ordered list of candidate paths built from a LuoghiIni, which
 * DelProcesso fills from the running process. ScegliIniDb reads the main INI's list of database
 * INIs and lets the user pick one by number in an input box. The helpers treat an empty INI value
 * as absent, so a key written with nothing after it behaves as a missing key.
 */
#include "frame/FileIniProgramma.h"

#include "frame/Riquadri.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"
#include "suite/values/FileIni.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString kParametriGenerali = QStringLiteral("Parametri Generali");
const QString kListaFileIni = QStringLiteral("Lista File Ini");
const QString kOrdIniDBase = QStringLiteral("OrdIniDBase");

// The value of a key, or nothing when the key yields nothing (absent or empty).
std::optional<QString> Chiave(const FileIni& ini, const QString& sezione, const QString& chiave) {
    auto valore = ini.valore(sezione, chiave);
    // An empty value becomes nothing, so callers fall back exactly as for a missing key.
    if (valore && valore->isEmpty()) {
        valore.reset();
    }
    return valore;
}

QString NelPosto(const QString& cartella, const QString& resto) {
    // An unknown folder gives no candidate at all instead of a path rooted at "/".
    return cartella.isEmpty() ? QString() : cartella + u'/' + resto;
}

// The user's answer as a 16-bit number; one beyond that range is past any list (or below 0).
long long NumeroRisposta(const QString& risposta) {
    try {
        return UtilDbase::Intero(Variant(risposta), false, true);
    } catch (const Errore&) {
        // Only when the 16-bit conversion fails: the sign decides, so -70000 gives -1 (take no
        // INI) and 70000 gives INT16_MAX, past any list, which falls back to the default.
        return UtilDbase::Valore(Variant(risposta)) < 0 ? -1 : INT16_MAX;
    }
}

// The number the user picks (0 when the main INI offers no list).
long long NumeroIniScelto(const FileIni& ini) {
    // A missing NumIni reads as 0; 0 or below skips the input box entirely.
    const long numIni = ini.leggiIntero(kParametriGenerali, u"NumIni", 0);
    if (numIni <= 0) {
        return 0;
    }
    QString prompt =
        QStringLiteral("Numero di ini scelto\r\n(da 0 a ") + TestoConSegno(numIni) + u')';
    // With NumIni 2 the prompt reads "Numero di ini scelto\r\n(da 0 a  2)\r\n 1 -> a.ini\r\n 2 ->
    // b.ini"; a missing entry leaves nothing after its arrow.
    for (long i = 1; i <= numIni; ++i) {
        prompt += QStringLiteral("\r\n") + TestoConSegno(i) + QStringLiteral(" -> ");
        if (const auto voce = Chiave(ini, kListaFileIni, kOrdIniDBase + QString::number(i))) {
            prompt += *voce;
        }
    }
    // The box offers "0", the default INI, as its preset answer.
    return NumeroRisposta(
        InputBoxSistema(prompt, QStringLiteral("Scelta dell'INI"), QStringLiteral("0")));
}

}  // namespace

QString PercorsoIniInstallazione() {
    const QString percorso = qEnvironmentVariable("EVASPRE_INST_INI");
    return percorso.isEmpty() ? QStringLiteral("/etc/BrevixInst.ini") : percorso;
}

LuoghiIni LuoghiIni::DelProcesso() {
    LuoghiIni l;
    // Without an application object the command line and program folder stay empty, and their
    // candidates drop out of the search.
    if (QCoreApplication::instance()) {
        // The executable's name is dropped and the remaining arguments joined with blanks, so
        // CampoParametro can find the "I" field.
        l.rigaComando = QCoreApplication::arguments().mid(1).join(u' ');
        l.cartellaProgramma = QCoreApplication::applicationDirPath();
    }
    l.cartellaCorrente = QDir::currentPath();
    l.cartellaIni = UtilDbase::CartellaIni();
    return l;
}

QString CercaFileIni(const QString& psFileIniDef, const QString& psFileIniInst,
                     const LuoghiIni& luoghi) {
    QString installato;
    // A missing installation INI or key leaves installato empty, which drops that candidate.
    UtilDbase::LeggiIniFile2(u"Setup", u"IniPrincipale", QString(), installato, psFileIniInst);
    // The array order is the search priority: the first existing file wins.
    const QString candidati[] = {
        UtilDbase::CampoParametro(luoghi.rigaComando, u"I").trimmed(),
        installato,
        NelPosto(luoghi.cartellaIni, psFileIniDef),
        NelPosto(luoghi.cartellaProgramma, QStringLiteral("main/") + psFileIniDef),
        NelPosto(luoghi.cartellaCorrente, psFileIniDef),
        NelPosto(luoghi.cartellaProgramma, psFileIniDef),
    };
    for (const QString& c : candidati) {
        if (UtilDbase::EsisteFile(c)) {
            return c;
        }
    }
    return QString();
}

std::optional<QString> ScegliIniDb(const QString& psFileIni) {
    const FileIni ini = FileIni::carica(psFileIni);
    long long scelta = NumeroIniScelto(ini);
    if (scelta > 0) {
        if (const auto voce = Chiave(ini, kListaFileIni, kOrdIniDBase + QString::number(scelta))) {
            return *voce;
        }
        // A picked number whose entry is missing, including INT16_MAX from an oversized answer,
        // falls back as if 0 had been chosen.
        scelta = 0;
    }
    if (scelta < 0) {
        // An empty text, not nothing: the caller treats only nothing as a missing database INI.
        return QString();
    }
    return Chiave(ini, kParametriGenerali, kOrdIniDBase);
}

bool VisualizzaParametri(const QString& psFileIni) {
    QString v;
    UtilDbase::LeggiIniFile2(kParametriGenerali, u"VisParam", QString(), v, psFileIni);
    // Any other value, including a missing key, answers false.
    return v.compare(u"TUTTO", Qt::CaseInsensitive) == 0 ||
           v.compare(u"DB1", Qt::CaseInsensitive) == 0;
}

QString TestoConSegno(long long n) {
    // 3 gives " 3", 0 gives " 0", -3 gives "-3".
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}
