// The rules of the selection grids, without database or widgets: what a typed value and a
// click store, what "&Prosegui >>>" decides, the rate labels, and the number formats of the
// columns.
#include "manualsel/DelegatoGriglia.h"
#include "manualsel/scPreEvaManu.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The text a refused yes/no value carries; the cases compare it character for character, double
// space included.
const QString kSiONo = QStringLiteral("Si prega di inserire: S=Si  , N=No ");
// The message for setting the close flag on a summary row, typed or clicked; that value is
// refused.
const QString kSaldo = QStringLiteral(
    "Nella riga riepilogativa dei livelli non si può evadere a saldo\n"
    "Eventualmente passare nella modalità che mostra i livelli");
// The message for a partial quantity on a summary row: the value is still accepted, but replaced
// by the whole open quantity.
const QString kTotale = QStringLiteral(
    "Riga di riepilogo di livelli che va evaso totalmente:\n"
    "Per evadere parzialmente passare alla visualizzazione dei livelli");

// "accepted|value|other=value,...|message|box" of a decision ("sys" for the system box).
QString Testo(const EsitoCella& e) {
    // Each companion field the decision also changes, as "field=value", comma-joined in the order
    // e.altre yields them.
    QStringList altre;
    for (const auto& [campo, valore] : e.altre) {
        altre << campo + u'=' + valore;
    }
    // Empty parts keep their slot, so the text always has five parts: an accepted "S" with no
    // companions, message or box gives "si|S|||".
    return QStringList{e.accettato ? "si" : "no", e.testo, altre.join(u','), e.messaggio,
                       e.boxSistema ? "sys" : ""}
        .join(u'|');
}

// Builds the expected text in the same five-part shape, so one string comparison shows every
// difference at once.
QString Atteso(const char* accettato, const char* testo, const char* altre,
               const QString& messaggio = {}, bool sistema = false) {
    return QStringList{accettato, testo, altre, messaggio, sistema ? "sys" : ""}.join(u'|');
}

// The decision is computed when the case table is built, before Verifica runs; nome only labels a
// failure.
struct CasoCella {
    const char* nome;
    EsitoCella esito;
    QString atteso;
};

void Verifica(const std::vector<CasoCella>& casi) {
    for (const CasoCella& c : casi) {
        // Names the failing case; EXPECT_EQ goes on, so every case of the table is reported in one
        // run.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Testo(c.esito), c.atteso);
    }
}

// Typed head flags: yes or no in any case; a quote delivered only as a whole keeps them
// together. A refused value changes neither flag.
TEST(RegoleSelezione, ValoriScrittiInTesta) {
    // Arguments are the field, the typed value and the quote's whole-delivery flag. Selez N always
    // clears EvadeTutto, Selez S sets it only under whole delivery; EvadeTutto S always sets
    // Selez, EvadeTutto N clears it only under whole delivery.
    auto T = scPreEvaManu::ControllaTesta;
    Verifica({
        {"s minuscola", T("Selez", "s", "N"), Atteso("si", "S", "")},
        {"x rifiutata", T("Selez", "x", "N"), Atteso("no", "X", "", kSiONo, true)},
        {"cons.tot: Sel. S porta Tutto", T("Selez", "S", "S"), Atteso("si", "S", "EvadeTutto=S")},
        {"Sel. N toglie Tutto", T("selez", "N", "N"), Atteso("si", "N", "EvadeTutto=N")},
        {"cons.tot: Tutto N toglie Sel.", T("EvadeTutto", "N", "S"), Atteso("si", "N", "Selez=N")},
        {"Tutto N senza cons.tot", T("EvadeTutto", "n", "N"), Atteso("si", "N", "")},
        {"Tutto S porta Sel.", T("EvadeTutto", "S", "N"), Atteso("si", "S", "Selez=S")},
        {"cons.tot: x in Tutto lascia Sel.", T("EvadeTutto", "x", "s"),
         Atteso("no", "X", "", kSiONo, true)},
        {"cons.tot: x in Sel. lascia Tutto", T("Selez", "x", "S"),
         Atteso("no", "X", "", kSiONo, true)},
        {"altra colonna", T("Descrizione", "abc", "S"), Atteso("si", "abc", "")},
    });
}

// Typed body cells. The summary row (10 ordered, 4 delivered: 6 open) takes all or nothing
// (compared at 8 decimals: a value that close to 0 is 0) and is never closed; an ordinary row
// takes any number, a negative one included. A typed quantity has the company's decimals (9
// unless said).
TEST(RegoleSelezione, ValoriScrittiNelCorpo) {
    // Decimals default to 9, so unless a case names fewer the typed quantity keeps every digit
    // shown.
    auto C = [](const char* campo, const char* testo, const char* livello1, const char* qta,
                const char* evasa, int decimali = 9) {
        return scPreEvaManu::ControllaCorpo(campo, testo, livello1, qta, evasa, decimali);
    };
    // Input uses a comma, the stored text a dot. Summary row: 10 ordered less 4 delivered leaves 6
    // open, so 3 becomes 6 with kTotale; 5,999 at 2 decimals rounds to 6 and is whole. Ordinary
    // rows round half away from zero: 2,555 gives 2.56, -1,555 gives -1.56, 2,5 at 0 decimals
    // gives 3.
    Verifica({
        {"riepilogo: tutto", C("QtaDaEva", "6", "*liv", "10", "4"), Atteso("si", "6", "")},
        {"riepilogo: niente", C("QtaDaEva", "0", "*liv", "10", "4"), Atteso("si", "0", "")},
        {"riepilogo: parte", C("QtaDaEva", "3", "*liv", "10", "4"), Atteso("si", "6", "", kTotale)},
        {"riepilogo: uguale a 8 decimali", C("QtaDaEva", "5,999999999", "*liv", "10", "4"),
         Atteso("si", "5.999999999", "")},
        {"riepilogo: quasi zero", C("QtaDaEva", "0,000000001", "*liv", "10", "4"),
         Atteso("si", "0", "")},
        {"riepilogo: quasi zero, 10 decimali", C("QtaDaEva", "-0,000000004", "*liv", "10", "4", 10),
         Atteso("si", "0", "")},
        {"riepilogo: 1e-8 non è zero", C("QtaDaEva", "0,00000001", "*liv", "10", "4", 10),
         Atteso("si", "6", "", kTotale)},
        {"riepilogo: 5,999 con 2 decimali è tutto", C("QtaDaEva", "5,999", "*liv", "10", "4", 2),
         Atteso("si", "6", "")},
        {"riepilogo senza evaso", C("QtaDaEva", "3", "*liv", "10", ""),
         Atteso("si", "10", "", kTotale)},
        {"riepilogo: negativa", C("QtaDaEva", "-2", "*liv", "10", "4"),
         Atteso("si", "6", "", kTotale)},
        {"riepilogo: meno l'aperto", C("QtaDaEva", "-6", "*liv", "10", "4"),
         Atteso("si", "6", "", kTotale)},
        {"riepilogo: oltre l'aperto", C("QtaDaEva", "8", "*liv", "10", "4"),
         Atteso("si", "6", "", kTotale)},
        {"riepilogo: saldo S", C("ASaldo", "s", "*liv", "10", "4"), Atteso("no", "S", "", kSaldo)},
        {"riepilogo: saldo n", C("ASaldo", "n", "*liv", "10", "4"), Atteso("si", "N", "")},
        {"vuoto è 0", C("QtaDaEva", "", " ", "5", ""), Atteso("si", "0", "")},
        {"negativa accettata", C("QtaDaEva", "-2", " ", "5", ""), Atteso("si", "-2", "")},
        {"decimali", C("QtaDaEva", "2,5", " ", "5", ""), Atteso("si", "2.5", "")},
        {"2,555 con 2 decimali", C("QtaDaEva", "2,555", " ", "5", "", 2), Atteso("si", "2.56", "")},
        {"1,555 con 2 decimali", C("QtaDaEva", "1,555", " ", "5", "", 2), Atteso("si", "1.56", "")},
        {"-1,555 con 2 decimali", C("QtaDaEva", "-1,555", " ", "5", "", 2),
         Atteso("si", "-1.56", "")},
        {"2,5 senza decimali", C("QtaDaEva", "2,5", " ", "5", "", 0), Atteso("si", "3", "")},
        {"oltre l'aperto", C("QtaDaEva", "12", " ", "10", "4"), Atteso("si", "12", "")},
        {"saldo s", C("ASaldo", "s", " ", "5", ""), Atteso("si", "S", "")},
        {"saldo ?", C("ASaldo", "?", " ", "5", ""), Atteso("no", "?", "", kSiONo, true)},
        {"altra colonna", C("Descrizione", "x", "*liv", "10", "4"), Atteso("si", "x", "")},
        {"spesa x", scPreEvaManu::ControllaSpese("Selez", "x"),
         Atteso("no", "X", "", kSiONo, true)},
        {"spesa s", scPreEvaManu::ControllaSpese("Selez", "s"), Atteso("si", "S", "")},
        {"spesa, altra colonna", scPreEvaManu::ControllaSpese("Spesa", "x"), Atteso("si", "x", "")},
    });
}

// Clicks switch without the typed checks: nothing is refused (an odd value becomes "S"), and
// the head flags follow the click's own rules.
TEST(RegoleSelezione, Clic) {
    // A click toggles rather than checks. Selez N becomes S, also setting EvadeTutto under whole
    // delivery; Selez S becomes N and always clears EvadeTutto. EvadeTutto S becomes N, clearing
    // Selez only under whole delivery; any other EvadeTutto becomes S and sets Selez.
    auto T = scPreEvaManu::ClicTesta;  // field, Selez, EvadeTutto, ConsTotale
    // A click on any other head column is refused with empty text. On a summary row the close flag
    // can only be switched off; ordinary rows and expenses turn anything but S or s into S.
    Verifica({
        {"Sel. N cons.tot S", T("Selez", "N", "N", "S"), Atteso("si", "S", "EvadeTutto=S")},
        {"Sel. S cons.tot S", T("Selez", "S", "S", "S"), Atteso("si", "N", "EvadeTutto=N")},
        {"Sel. S cons.tot N", T("Selez", "s", "S", "N"), Atteso("si", "N", "EvadeTutto=N")},
        {"Sel. N cons.tot N", T("Selez", "N", "N", "N"), Atteso("si", "S", "")},
        {"Tutto S cons.tot N", T("EvadeTutto", "S", "S", "N"), Atteso("si", "N", "")},
        {"Tutto S cons.tot S", T("EvadeTutto", "S", "S", "S"), Atteso("si", "N", "Selez=N")},
        {"Tutto N", T("EvadeTutto", "N", "N", "N"), Atteso("si", "S", "Selez=S")},
        {"Sel. S, Tutto N", T("EvadeTutto", "S", "N", "N"), Atteso("si", "S", "Selez=S")},
        {"Sel. S, Tutto N cons.tot S", T("EvadeTutto", "S", "n", "S"),
         Atteso("si", "S", "Selez=S")},
        {"Tutto x", T("EvadeTutto", "x", "N", "N"), Atteso("si", "S", "Selez=S")},
        {"altra colonna", T("Descrizione", "N", "N", "S"), Atteso("no", "", "")},
        {"riepilogo N", scPreEvaManu::ClicCorpo("*liv", "N"), Atteso("no", "N", "", kSaldo)},
        {"riepilogo S", scPreEvaManu::ClicCorpo("*liv", "S"), Atteso("si", "N", "")},
        {"riga N", scPreEvaManu::ClicCorpo(" ", "N"), Atteso("si", "S", "")},
        {"riga s", scPreEvaManu::ClicCorpo(" ", "s"), Atteso("si", "N", "")},
        {"riga vuota", scPreEvaManu::ClicCorpo(" ", ""), Atteso("si", "S", "")},
        {"spesa S", scPreEvaManu::ClicSpese("S"), Atteso("si", "N", "")},
        {"spesa vuota", scPreEvaManu::ClicSpese(""), Atteso("si", "S", "")},
    });
}

// F9's open quantity: ordered less delivered, nothing delivered counting 0.
TEST(RegoleSelezione, QuantitaAperta) {
    // Comma input, dot output: 10 less 2,5 is 7.5.
    EXPECT_EQ(scPreEvaManu::QtaAperta("10", "2,5"), "7.5");
    EXPECT_EQ(scPreEvaManu::QtaAperta("3", ""), "3");
    // 1,1 less 0,2 reads 0.9, with no trailing binary digits in the text.
    EXPECT_EQ(scPreEvaManu::QtaAperta("1,1", "0,2"), "0.9");
    // Both empty count as 0, giving "0" rather than an empty text.
    EXPECT_EQ(scPreEvaManu::QtaAperta("", ""), "0");
}

// "&Prosegui >>>": a negative quantity stops first, then a missing rate; only closing flags
// make a close-only run; nothing chosen skips the group.
TEST(RegoleSelezione, Prosegui) {
    using E = EsitoProsegui;
    // Both messages are compared character for character with the one the decision returns.
    const QString negativa = QStringLiteral("Non è possibile evadere Quantità negative");
    const QString cambio = QStringLiteral("E' obbligatorio inserire il cambio");
    // Each row is a pair of quantity text and close flag; rigaNegativa is the index of the first
    // negative row, -1 when there is none, and valoreCambio the rate as parsed.
    struct Caso {
        const char* nome;
        std::vector<RigaProsegui> righe;
        bool nonCee;
        const char* cambio;
        E::Esito esito;
        bool soloASaldo;
        int rigaNegativa;
        double valoreCambio;
        QString messaggio;
    };
    // "negativa" has rows 2, -1, -3, so rigaNegativa is 1, the first negative. A rate of -1 is
    // refused, yet its parsed -1 still comes back. 0,0000001 passes, so any rate above zero does.
    // With nothing chosen the group is skipped before the rate is ever asked for.
    const Caso casi[] = {
        {"nessuna riga", {}, false, "", E::Salta, true, -1, 0, {}},
        {"niente scelto", {{"0", "N"}, {"", "N"}}, false, "", E::Salta, true, -1, 0, {}},
        {"solo saldo", {{"0", "s"}, {"0", "N"}}, false, "", E::Lancia, true, -1, 0, {}},
        {"quantità", {{"2", "N"}}, false, "", E::Lancia, false, -1, 0, {}},
        {"saldo e quantità", {{"0", "S"}, {"0,5", "N"}}, false, "", E::Lancia, false, -1, 0, {}},
        {"negativa",
         {{"2", "N"}, {"-1", "N"}, {"-3", "N"}},
         false,
         "",
         E::QtaNegativa,
         false,
         1,
         0,
         negativa},
        {"negativa prima del cambio",
         {{"-1", "S"}},
         true,
         "",
         E::QtaNegativa,
         true,
         0,
         0,
         negativa},
        {"cambio vuoto", {{"1", "N"}}, true, "", E::CambioMancante, false, -1, 0, cambio},
        {"cambio 0", {{"1", "N"}}, true, "0", E::CambioMancante, false, -1, 0, cambio},
        {"cambio negativo", {{"1", "N"}}, true, "-1", E::CambioMancante, false, -1, -1, cambio},
        {"cambio minimo", {{"1", "N"}}, true, "0,0000001", E::Lancia, false, -1, 1e-7, {}},
        {"cambio dato", {{"1", "N"}}, true, "1,1", E::Lancia, false, -1, 1.1, {}},
        {"niente da fare: cambio non chiesto", {{"0", "N"}}, true, "", E::Salta, true, -1, 0, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // nonCee says whether the rate is required at all; cambio is the rate text as typed, comma
        // decimal.
        const E e = scPreEvaManu::ControllaProsegui(c.righe, c.nonCee, c.cambio);
        EXPECT_EQ(e.esito, c.esito);
        EXPECT_EQ(e.soloASaldo, c.soloASaldo);
        EXPECT_EQ(e.rigaNegativa, c.rigaNegativa);
        EXPECT_DOUBLE_EQ(e.cambio, c.valoreCambio);
        EXPECT_EQ(e.messaggio, c.messaggio);
    }
}

// The rate labels: hidden for a member currency; the currency named, the rate found and its
// date; "0" and no date when none was found.
TEST(RegoleSelezione, EtichetteDelCambio) {
    // In its starting state the selection gives hidden labels.
    scPreEvaManu s(nullptr, nullptr);
    EXPECT_FALSE(s.Etichette().visibili);

    s.obNonCee = true;
    s.osMoneta = QStringLiteral("USD");
    s.obCambioTrovato = true;
    s.odCambio = 1.0856;
    // The rate is shown with an Italian comma and the date behind "Del ", taken from otDataCambio.
    s.otDataCambio = *Data::daTesto(u"30/06/2026");
    EtichetteCambio e = s.Etichette();
    EXPECT_TRUE(e.visibili);
    EXPECT_EQ(e.didascalia, "Cambio USD:");
    EXPECT_EQ(e.cambio, "1,0856");
    EXPECT_EQ(e.data, "Del 30/06/2026");

    // With obCambioTrovato false the date label is empty even though otDataCambio still holds a
    // date.
    s.obCambioTrovato = false;
    s.odCambio = 0;
    e = s.Etichette();
    EXPECT_TRUE(e.visibili);
    EXPECT_EQ(e.cambio, "0");
    EXPECT_EQ(e.data, "");
}

// Number formats of the columns, worked out by hand with Italian separators.
TEST(RegoleSelezione, FormatiNumerici) {
    // Masks take up to three ';' sections: positive, negative, zero.
    struct Caso {
        double valore;
        const char* maschera;
        const char* atteso;
    };
    // 1234.5 with no decimals rounds up to 1.235; "#.00" drops the leading zero of 0.5; "%"
    // multiplies by 100, so 0.125 gives 13; 0.001 rounds to 0,00 and takes the "-" of the zero
    // section; an empty mask gives the plain number, ungrouped.
    const Caso casi[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {1234.5, "#,##0", "1.235"},
        {1234567.891, "#,##0.000", "1.234.567,891"},
        {-1234.567, "#,##0.00", "-1.234,57"},
        {0, "#,##0.00", "0,00"},
        {0.5, "#.00", ",50"},
        {3.1, "0.0##", "3,1"},
        {3.14159, "0.0##", "3,142"},
        {7, "000", "007"},
        {0.125, "0%", "13%"},
        {12, "€ #,##0.00", "€ 12,00"},
        {-5, "#,##0;(#,##0)", "(5)"},
        {5, "#,##0;(#,##0)", "5"},
        {0, "#,##0;(#,##0)", "0"},
        {0, "#,##0.00;(#,##0.00)", "0,00"},
        {0.001, "#,##0.00;(#,##0.00);-", "-"},
        {1234.5, "", "1234,5"},
    };
    for (const Caso& c : casi) {
        // The mask names the failing case, as the values alone would not tell which line it is.
        SCOPED_TRACE(c.maschera);
        EXPECT_EQ(FormattaMaschera(c.valore, QString::fromUtf8(c.maschera)),
                  QString::fromUtf8(c.atteso));
    }
    // The grouped mask with that many decimals; at 0 the decimal point is left out as well.
    EXPECT_EQ(MascheraDecimali(2), "#,##0.00");
    EXPECT_EQ(MascheraDecimali(0), "#,##0");
}

}  // namespace
