#include "company/ParametriDitta.h"
#include "company/Monete.h"

#include "company/ContestoAzienda.h"
#include "company/ParametriHost.h"
#include "frame/ApriDatabase.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

#include <QRegularExpression>
#include <optional>

namespace {

const QString kTutti = QStringLiteral("Tutti");

QString Testo(const char* nome) {
    return LeggiParametroMenu(QString::fromUtf8(nome)).testo();
}

// A company parameter, or its default when the host holds nothing.
QString TestoODefault(const char* nome, const QString& predefinito) {
    const Variant v = LeggiParametroMenu(QString::fromUtf8(nome));
    return UtilDbase::Vuoto(v) ? predefinito : v.testo();
}

QString Personale(const char* chiave, const QString& predefinito) {
    return LeggiPersonal(kTutti, QString::fromUtf8(chiave), predefinito).testo();
}

bool PersonaleSi(const char* chiave) {
    return Personale(chiave, QStringLiteral("N")).compare(u"S", Qt::CaseInsensitive) == 0;
}

// A colour written in hexadecimal after "&H" (up to eight digits, the high bit the sign of
// the 32-bit value, as system colours are written).
std::optional<int32_t> Esadecimale(QStringView cifre) {
    static const QRegularExpression forma(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!forma.match(cifre).hasMatch()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(cifre.toUInt(nullptr, 16));
}

// A whole 32-bit number: a number, or "&H" and hexadecimal digits; anything else raises 13.
int32_t InteroLungo(const Variant& v) {
    if (v.isTesto()) {
        const QString t = v.testo().trimmed();
        if (t.startsWith(u"&H", Qt::CaseInsensitive)) {
            if (const auto h = Esadecimale(QStringView(t).mid(2))) {
                return *h;
            }
            SollevaErrore(ErrTipo, QStringLiteral("LeggiParametriDitta"));
        }
    }
    return v.intero();
}

// The leading number of a text, rounded to 32 bits: "12abc" is 12, "&HFF" 255, a text without
// a leading number 0.
int32_t InteroIniziale(const QString& testo) {
    static const QRegularExpression esa(QStringLiteral(R"(^\s*&[Hh]([0-9A-Fa-f]{1,8}))"));
    static const QRegularExpression dec(
        QStringLiteral(R"(^\s*([+-]?(?:\d+(?:[.,]\d+)?|[.,]\d+)))"));
    if (const auto m = esa.match(testo); m.hasMatch()) {
        return Esadecimale(m.capturedView(1)).value_or(0);
    }
    if (const auto m = dec.match(testo); m.hasMatch()) {
        return Variant(m.captured(1)).intero();
    }
    return 0;
}

// The decimals and management decimals of a currency record (Monete), through the company
// services' currency read.
void LeggiDecimaliMoneta(const ContestoAzienda& az, const QString& codice, int16_t& decGest,
                         int16_t& dec) {
    int32_t numDecGest = 0;
    int32_t numDec = 0;
    LeggiMoneta(az, codice, &numDecGest, &numDec);
    decGest = static_cast<int16_t>(numDecGest);
    dec = static_cast<int16_t>(numDec);
}

// Forms open maximised on the terminals of the list (names followed by ","; the list "Tutti"
// holds every terminal). The list is searched as text: a terminal whose name ends another
// listed name also matches.
QString StatoFinestra(QString elenco, const QString& terminale) {
    if (elenco.isEmpty()) {
        return QString();
    }
    if (!elenco.endsWith(u',')) {
        elenco += u',';
    }
    const bool massimizzato = elenco.contains(terminale + u',', Qt::CaseInsensitive) ||
                              elenco.compare(u"tutti,", Qt::CaseInsensitive) == 0;
    return massimizzato ? QStringLiteral("2") : QString();
}

}  // namespace

void LeggiParametriDitta(ContestoAzienda& az) {
    az.gtDataLavoro = az.Host().DataLavoro();
    az.gsDescAzie = Testo("DescAzie");
    az.giNumDecQtaMasc = LeggiParametroMenu(QStringLiteral("Mag.NumDecQta")).intero16();

    az.gsMoneta = TestoODefault("Ditta.Moneta", QStringLiteral("Euro"));
    az.gsCodLira = TestoODefault("Ditta.CodLira", QStringLiteral("L."));
    az.gsCodEuro = TestoODefault("Ditta.CodEuro", QStringLiteral("Euro"));
    az.gsOperCambio = TestoODefault("Ditta.OperCambio", QStringLiteral("/"));
    az.gsCambioLiraEuro = TestoODefault("Ditta.CambioLiraEuro", QStringLiteral("1936,27"));

    LeggiDecimaliMoneta(az, az.gsCodLira, az.giNumDecGestLire, az.giNumDecLire);
    LeggiDecimaliMoneta(az, az.gsCodEuro, az.giNumDecGestEuro, az.giNumDecEuro);

    az.giNumDecQta = LeggiParametroMenu(QStringLiteral("Mag.NumDecQta")).intero16();

    glColErrore = 0xFF;
    glColFinestra = static_cast<int32_t>(0x80000005u);
    const Variant gotFocus = LeggiParametroMenu(QStringLiteral("ColBackGotFocus"));
    glColGotFocus = gotFocus.testo().isEmpty() ? 0xFFFF80 : InteroLungo(gotFocus);
    const Variant lostFocus = LeggiParametroMenu(QStringLiteral("ColBacklostFocus"));
    glColLostFocus =
        lostFocus.testo().isEmpty() ? static_cast<int32_t>(0x80000005u) : InteroLungo(lostFocus);
    glColForm = InteroIniziale(Personale("ColBackForm", QStringLiteral("0")));

    const QString massimizzato = Personale("Massimizzato", QString());
    gsStatoFinestra = StatoFinestra(massimizzato, az.Host().NomeTerminale());

    az.gsArrotIvaEuro = Personale("ArrotIvaEuro", QStringLiteral("A"));
    az.gsTastierinoVirgola = Personale("TastierinoVirgola", QString());
    az.gsDecodHelpAbil = Personale("DecodHelpAbil", QStringLiteral("N"));
    az.gbDecodHelpPersKey = PersonaleSi("DecodHelpPersKey");
    az.giStatoAiuto = 0;

    const QString login = Testo("SqlLogin");
    const QString password = Testo("SqlPwd");
    gDbDao = PrepConnect(gsNomeDbPar, login, password);

    LeggiIni(u"Configurazioni", u"FormatData", QStringLiteral("dd/mm/yyyy"), gsFormatoData);

    if (!gOggettoComune) {
        gOggettoComune = std::make_unique<OggettoComune>();
    }
    gOggettoComune->ImpostaFlag(true);
    gOggettoComune->ImpostaMenu(az.host);

    gbInChiusura = false;
}

void ImpostaParametriPrg(ContestoAzienda& az) {
    LeggiParametriDitta(az);
    az.gbArrUnitIntermedio = PersonaleSi("ArrUnitIntermedio");
}
