/*
 * Builds and shows what the posting error window displays for a failed row. PreparaErrAggMov walks
 * the fifteen-entry field table in order. It reads each value from the header recordset or the row
 * recordset in pgRecs and formats it by its kind. Didascalia reads its captions from the same
 * table, so caption i and value i always belong together. MostraErrAggMov passes the result to the
 * window installed through ImpostaFinestraErrAggMov, which is held in one function-local static,
 * or to the plain system box when none is installed. It swallows every exception, and
 * PreparaErrAggMov catches any failure of a single field read, so a failed row report does not
 * stop the posting loop.
 */
#include "stock/ErrAggMov.h"

#include "company/ContestoAzienda.h"
#include "frame/Riquadri.h"
#include "suite/db/GestRecordset.h"

#include <QLocale>

namespace {

// How a value is written: Testo as read, Data as a date, Numero through TestoNumeroErr with its
// default decimals, Quantita with the company's quantity decimals.
enum class Formato { Testo, Data, Numero, Quantita };

// One window entry: its caption, its source field, whether it is read from the row recordset
// rather than the header, and its format.
struct CampoErr {
    const char16_t* didascalia;
    const char16_t* campo;  // header: the whole name; row: the name after the table's
    bool riga;
    Formato formato;
};

// The table's order is the window's order: entry i is label Lab((i+1)*10), so entry 0 is Lab(10)
// and entry 14 is Lab(150). The array type fixes the size at kValori, so adding an entry without
// raising kValori does not compile.
const std::array<CampoErr, ErrAggMov::kValori>& Campi() {
    static const std::array<CampoErr, ErrAggMov::kValori> campi{{
        {u"Movimento Numero:", u"MovMagTes.NumReg", false, Formato::Testo},
        {u"Del:", u"MovMagTes.DataReg", false, Formato::Data},
        {u"Causale:", u"MovMagTes.MagCausale", false, Formato::Testo},
        {u"Unità da: ", u"MovMagTes.MagazzinoProv", false, Formato::Testo},
        {u"Unità a: ", u"MovMagTes.MagazzinoDest", false, Formato::Testo},
        {u"Listino:", u"MovMagTes.Listino", false, Formato::Testo},
        {u"Moneta:", u"MovMagTes.Moneta", false, Formato::Testo},
        {u"Cambio:", u"MovMagTes.Cambio", false, Formato::Numero},
        {u"Articolo", u"Articolo", true, Formato::Testo},
        {u"Quantità", u"Qta", true, Formato::Quantita},
        {u"Prezzo", u"ValUnitario", true, Formato::Numero},
        {u"Importo", u"ValTotale", true, Formato::Numero},
        {u"Qta agg magaz.", u"QtaAggMag", true, Formato::Quantita},
        {u"Prezzo In Lire", u"ValLire", true, Formato::Numero},
        {u"Prezzo in Euro", u"ValEuro", true, Formato::Numero},
    }};
    return campi;
}

// An empty or Null value gives an empty string whatever the format. A Data field whose Variant is
// not date-typed falls back to its plain text instead of failing.
QString Testo(const ContestoAzienda& az, const Variant& v, Formato formato) {
    if (v.isVuotoONull()) {
        return QString();
    }
    switch (formato) {
        case Formato::Data:
            return v.tipo() == Variant::Tipo::Data ? v.data().testo() : v.testo();
        case Formato::Numero:
            return TestoNumeroErr(v.numero());
        case Formato::Quantita:
            return TestoQuantitaErr(az, v.numero());
        case Formato::Testo:
            break;
    }
    return v.testo();
}

// Without the program's window: the plain error box.
class FinestraSemplice : public FinestraErrAggMov {
public:
    // Only the title and the message reach the plain box; the fifteen values are not shown there.
    void Mostra(const ErrAggMov& dati) override {
        MsgBoxSistema(dati.messaggio, PulsantiBox::Ok, IconaBox::Esclamazione, dati.titolo);
    }
};

// The single installed window, owned here. It stays empty until ImpostaFinestraErrAggMov installs
// one, and it is built on first use.
std::unique_ptr<FinestraErrAggMov>& Installata() {
    static std::unique_ptr<FinestraErrAggMov> finestra;
    return finestra;
}

}  // namespace

// Captions are converted once, on the first call. at() throws std::out_of_range for any i outside
// 0..14 instead of reading past the array.
const QString& ErrAggMov::Didascalia(int i) {
    static const std::array<QString, kValori> testi = [] {
        std::array<QString, kValori> t;
        for (size_t j = 0; j < t.size(); ++j) {
            t[j] = QString::fromUtf16(Campi()[j].didascalia);
        }
        return t;
    }();
    return testi.at(static_cast<size_t>(i));
}

// Formats with the Italian locale (decimal comma, dot grouping). Only when a comma is present does
// it strip trailing zeros and then a bare comma, so zeros of the integer part survive. For
// example, 1234.5 gives "1.234,500000" and then "1.234,5", and 2.0 gives "2". A tiny negative that
// ends as "-0" is written "0".
QString TestoNumeroErr(double pdValore, int piDecimali) {
    QString t = QLocale(QLocale::Italian).toString(pdValore, 'f', piDecimali);
    if (t.contains(u',')) {
        while (t.endsWith(u'0')) {
            t.chop(1);
        }
        if (t.endsWith(u',')) {
            t.chop(1);
        }
    }
    return t == u"-0" ? QStringLiteral("0") : t;
}

// Every one of the company's quantity decimals is written, zeros included; a negative setting
// counts as zero decimals.
QString TestoQuantitaErr(const ContestoAzienda& az, double pdQta) {
    return QLocale(QLocale::Italian).toString(pdQta, 'f', std::max<int>(az.giNumDecQtaMasc, 0));
}

ErrAggMov PreparaErrAggMov(const ContestoAzienda& az, const Variant& pvMessaggio,
                           const Variant& pvTitolo, GestRecordset& pgRecs, const QString& psMovTes,
                           const QString& pvChiaveRiga, const QString& psTabRiga) {
    // All fifteen values start empty, and each stays empty unless its field is read successfully.
    ErrAggMov dati;
    dati.titolo = pvTitolo.isVuotoONull() ? QString() : pvTitolo.testo();
    dati.messaggio = pvMessaggio.isVuotoONull() ? QString() : pvMessaggio.testo();
    dati.tabRiga = psTabRiga;
    for (size_t i = 0; i < dati.valori.size(); ++i) {
        const CampoErr& c = Campi()[i];
        try {
            // Row fields are qualified with the row table's name, so "Qta" becomes, for example,
            // "MovMagDett.Qta". Header fields already carry their table.
            const QString campo = c.riga ? psTabRiga + u'.' + QString::fromUtf16(c.campo)
                                         : QString::fromUtf16(c.campo);
            const QString& chiave = c.riga ? pvChiaveRiga : psMovTes;
            // A recordset that is not open leaves the value empty without attempting the read.
            if (pgRecs.Aperto(chiave)) {
                dati.valori[i] = Testo(az, pgRecs.ValoreCampo(chiave, campo), c.formato);
            }
        } catch (...) {
            // The value stays empty: the window still shows the error.
        }
    }
    return dati;
}

std::unique_ptr<FinestraErrAggMov> ImpostaFinestraErrAggMov(
    std::unique_ptr<FinestraErrAggMov> finestra) {
    // The swap puts the new window in place and hands back the previous one, which may be empty,
    // so the caller decides how long it lives. Passing an empty pointer uninstalls.
    std::swap(Installata(), finestra);
    return finestra;
}

void MostraErrAggMov(const ContestoAzienda& az, const Variant& pvMessaggio, const Variant& pvTitolo,
                     GestRecordset& pgRecs, const QString& psMovTes, const QString& pvChiaveRiga,
                     const QString& psTabRiga) {
    try {
        const ErrAggMov dati =
            PreparaErrAggMov(az, pvMessaggio, pvTitolo, pgRecs, psMovTes, pvChiaveRiga, psTabRiga);
        // The fallback box is a temporary built only for this call.
        if (Installata()) {
            Installata()->Mostra(dati);
        } else {
            FinestraSemplice().Mostra(dati);
        }
    } catch (...) {
        // The posting goes on with the next row whatever happens to the window.
    }
}
