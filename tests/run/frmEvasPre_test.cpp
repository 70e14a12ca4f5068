// The parameter form: its defaults, lookups, field checks and the refusal of "&Ok" while a
// visible field is in error. Lookups come from a stand-in component, the VAT registers from a
// small database, the host parameters from a fake host.
#include "run/frmEvasPre.h"

#include "run/AvvioEvasione.h"
#include "run/SelezioneManuale.h"
#include "run/scEvaPrev.h"

#include "AziendaPreventivi.h"
#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/RiquadriFinti.h"
#include "common/TeskAiutoFinto.h"
#include "company/ContestoAzienda.h"
#include "company/ElencoAiuti.h"
#include "company/MascheraProva.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/ui/TeskAiutoDecod.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Background value that ColoreSfondo reports for a field marked in error; the lookup component's
// Inizializza call further down also receives it.
constexpr int32_t kErrore = 0xFF;
// Background of a field that is not in error. The unsigned literal does not fit int32_t, so it is
// cast to the signed value that ColoreSfondo results are compared against.
constexpr int32_t kFinestra = static_cast<int32_t>(0x80000005u);

// A manual selection that only counts the runs handed to it.
class SelezioneContata : public SelezioneManuale {
public:
    // Holds a reference to a counter, so the counter must outlive the selection. In FormProva that
    // counter is the form's own avvii.
    explicit SelezioneContata(int& avvii) : m_avvii(avvii) {}
    // Each manual run adds one to the shared counter instead of doing any work.
    void EvasioneManuale() override { ++m_avvii; }

private:
    // A reference, not a copy, so each increment lands in the owner's counter.
    int& m_avvii;
};

// A form whose "&Ok", once every check passed, records the run instead of starting it.
class FormProva : public frmEvasPre {
public:
    // Number of runs started. Both hooks bump it, so 0 means "&Ok" was refused or never pressed.
    int avvii = 0;

    explicit FormProva(const ContestoAzienda& az) : frmEvasPre(az) {
        // Each call makes a fresh SelezioneContata bound to avvii. The lambda captures this, so
        // the form must outlive any selection it hands out.
        Avvio().selezione = [this] { return std::make_shared<SelezioneContata>(avvii); };
        // The run is replaced by an increment. Premi still reads Avvio().Motore() afterwards, so
        // the engine's values stay inspectable.
        Avvio().lancia = [this](scEvaPrev&) { ++avvii; };
    }
};

// Builds the company context the forms read: host parameters, lookup entries from the fake
// component, and a database holding only the LibriIva table.
class FormEvasPre : public ::testing::Test {
protected:
    // The company of the forms, in the program's place: the form framework sets its values too.
    ContestoProva ctx;
    MascheraProva maschera;
    AiutoProva aiuto;
    // Only LibriIva exists, which is why the real lookup component later fails on the articles.
    DbProva db{QStringList{QStringLiteral("LibriIva")}};
    RiquadriRegistrati riquadri;

    FormEvasPre() {
        // The host and database are wired in before any form is built, because Form_Load reads
        // both.
        ctx.az.db = db.Base();
        ctx.az.host = &maschera.host;
        // The working date becomes the default conversion date, which the defaults test expects as
        // 14/12/2026.
        ctx.az.gtDataLavoro = Data::daGma(2026, 12, 14);
        auto& p = maschera.host.parametri;
        // Default quote type; Form_Load proposes it in the quote-type field.
        p.insert("Fat.DocPrev", QStringLiteral("PRE"));
        // The sales register prefix list ("AM") and its default ("A"). The prefix check and the
        // hint both use the list.
        p.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
        p.insert("Ditta.RegIvaVen", QStringLiteral("A"));
        // The delivery-note prefix list ("BD") and its default ("B"), used once the conversion
        // type is a delivery note.
        p.insert("Fat.ElePrefDdt", QStringLiteral("BD"));
        p.insert("Fat.PrefDdt", QStringLiteral("B"));
        EsercizioProva(maschera.host);
        auto& a = aiuto.finto;
        // Quote types and the conversion type each proposes.
        a.Aggiungi("FattDocumento", "PRE", "Preventivo", {{"FattDocEvasione", "FAT"}});
        // PRD also carries MagCausaleRientro, which the form exposes through MagCausaleRientro().
        a.Aggiungi("FattDocumento", "PRD", "Prev. a ddt",
                   {{"FattDocEvasione", "DDT"}, {"MagCausaleRientro", "RIE"}});
        // PRB converts to DDD, whose own PrefBolle "D" overrides the "B" default.
        a.Aggiungi("FattDocumento", "PRB", "Prev. a ddt D", {{"FattDocEvasione", "DDD"}});
        a.Aggiungi("FattDocumento", "PRO", "Prev. a ordine", {{"FattDocEvasione", "ORD"}});
        // PRM has the margin scheme flag, and so does FMA, its conversion type. RegMargPre and
        // RegMargEva then both read "S".
        a.Aggiungi("FattDocumento", "PRM", "Prev. margine",
                   {{"FattDocEvasione", "FMA"}, {"RegimeMargine", "S"}});
        // Conversion types.
        a.Aggiungi("FattDocumento", "FAT", "Fattura", {{"Tipo", "F"}, {"Causale", "VEN"}});
        // Tipo is lower case here, yet Fattura() is true for it. PrefRegIva "M" becomes the
        // proposed prefix, and the split causal gives SplitPay 2.
        a.Aggiungi("FattDocumento", "FSP", "Fattura split",
                   {{"Tipo", "f"}, {"Causale", "SPL"}, {"PrefRegIva", "M"}});
        a.Aggiungi("FattDocumento", "FMA", "Fattura margine",
                   {{"Tipo", "F"}, {"RegimeMargine", "S"}, {"Causale", "VEN"}});
        a.Aggiungi("FattDocumento", "DDT", "Ddt", {{"Tipo", "B"}});
        // Lower-case "b" still counts as a delivery note, as the PRB step shows.
        a.Aggiungi("FattDocumento", "DDD", "Ddt D", {{"Tipo", "b"}, {"PrefBolle", "D"}});
        a.Aggiungi("FattDocumento", "ORD", "Ordine", {{"Tipo", "O"}});
        a.Aggiungi("Causale", "VEN", "Vendita");
        // A SplitPay value of "s" on the causal is what turns FSP into split payment.
        a.Aggiungi("Causale", "SPL", "Vendita split", {{"SplitPay", "s"}});
        a.Aggiungi("Moneta", "Euro", "Euro");
        a.Aggiungi("Articolo", "A1", "Articolo uno");
        a.Aggiungi("Articolo", "A2", "Articolo due");
        // Register A without the margin scheme, M with it.
        db.Inserisci("LibriIva",
                     "Anno | TipoReg | Pref | RegimeMargine\n"
                     "2026 | V | A | N\n"
                     "2026 | V | M | S\n");
    }

    // Lookups the form opened: "table|key|kind|filter".
    QStringList Elenchi() const {
        // Turns the fake's call log into "table|key|kind|filter" by keeping parts 1, 2, 3 and 5 of
        // each MostraAiuto call; all other calls are dropped.
        QStringList r;
        for (const QString& c : aiuto.finto.chiamate) {
            const QStringList p = c.split(u'|');
            if (p.value(0) == u"MostraAiuto") {
                r << QStringList{p.value(1), p.value(2), p.value(3), p.value(5)}.join(u'|');
            }
        }
        return r;
    }

    // Sets the text and calls txt_LostFocus directly, so a field's check runs without moving real
    // focus. Literal indices such as 160 are the same field numbers as the kCampo constants, e.g.
    // the prefix field.
    static void Esci(frmEvasPre& f, int indice, const QString& testo) {
        f.txt(indice)->setText(testo);
        f.txt_LostFocus(indice);
    }
};

// A fresh form shows the defaults from host parameters and lookups. With causal VEN the invoice is
// not split (SplitPay 1), and no message box appears.
TEST_F(FormEvasPre, SiApreConIValoriPredefiniti) {
    FormProva f(ctx.az);
    f.Form_Load();
    // Asserted rather than expected, because every default below only holds after a successful
    // load.
    ASSERT_EQ(f.oiLoadOk(), 1);
    EXPECT_TRUE(f.windowTitle().startsWith(u"Evasione Preventivi - "));
    EXPECT_EQ(f.txt(kCampoDataEva)->text(), u"14/12/2026");
    EXPECT_EQ(f.txt(kCampoTipoDocPrev)->text(), u"PRE");
    EXPECT_EQ(f.Lab(kCampoTipoDocPrev)->text(), u"Preventivo");
    EXPECT_EQ(f.txt(kCampoDocEva)->text(), u"FAT");
    EXPECT_EQ(f.Lab(kCampoDocEva)->text(), u"Fattura");
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"A");
    EXPECT_EQ(f.Label1(160)->text(), u"Prefisso fatture: ");
    EXPECT_EQ(f.Lab(kCampoPrefDoc)->text(), u"(Elenco prefissi da Parametri Fatturazione: AM )");
    EXPECT_TRUE(f.OptTipoEva[1]->isChecked());
    EXPECT_FALSE(f.CheCorrispettivo->isChecked());
    EXPECT_FALSE(f.CheSuDispon->isChecked());
    EXPECT_FALSE(f.FraCreazAcq->isVisibleTo(&f));
    EXPECT_EQ(f.CreaAcq(), 0);
    EXPECT_TRUE(f.Fattura());
    EXPECT_EQ(f.SplitPay(), 1);
    EXPECT_EQ(f.RegMargPre(), u"N");
    EXPECT_EQ(f.RegMargEva(), u"N");
    // The help context is fixed by the form itself.
    EXPECT_EQ(f.property("HelpContextID").toInt(), 35400);
    EXPECT_TRUE(riquadri.righe.filter(u"MSGBOX").isEmpty());
}

// CreaAcq comes from the personal setting CreaOrdAcq: "" and "X" give 0, "t" and "T" give 1, "S"
// gives 2, "e" gives 3, whatever the quote type.
TEST_F(FormEvasPre, LOpzioneAcquistiDallImpostazionePersonale) {
    const struct {
        const char* tipo;
        const char* valore;
        int opzione;
    } casi[] = {{"PRE", "", 0},  {"PRE", "t", 1}, {"PRD", "S", 2},
                {"PRO", "e", 3}, {"PRO", "X", 0}, {"PRO", "T", 1}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + ' ' + c.valore);
        // Host parameters persist across rows, so each row sets the quote type as well as the
        // personal setting.
        maschera.host.parametri.insert("Fat.DocPrev", QString::fromLatin1(c.tipo));
        maschera.Personal("EvasionePrev", "CreaOrdAcq", QString::fromLatin1(c.valore));
        // A new form per row, so each Form_Load reads the settings afresh.
        FormProva f(ctx.az);
        f.Form_Load();
        ASSERT_EQ(f.oiLoadOk(), 1);
        EXPECT_EQ(f.CreaAcq(), c.opzione);
    }
}

TEST_F(FormEvasPre, UnCaricamentoFallitoLasciaMenoUno) {
    // An injected error code on reading Fat.DocPrev makes loading fail partway.
    maschera.host.errori.insert("LeggiParametro.Fat.DocPrev", 5);
    FormProva f(ctx.az);
    f.Form_Load();
    EXPECT_EQ(f.oiLoadOk(), -1);
}

// Per field, keys 113 to 116 without shift open that field's list with the table, key, kind and
// filter shown. Any shift, keys 112 or 117, and fields without a list open nothing.
TEST_F(FormEvasPre, ITastiDaF2AF5ApronoSoloGliElenchiDeiCampiCheNeHanno) {
    FormProva f(ctx.az);
    f.Form_Load();
    aiuto.finto.chiamate.clear();
    const struct {
        int indice, tasto, shift;
        const char* atteso;  // "" none
    } casi[] = {
        {kCampoTipoDocPrev, 113, 0, "FattDocumento|113|-|tipo='P'"},
        {kCampoDocEva, 114, 0,
         "FattDocumento|114|-|(tipo='B' or tipo='F' or tipo='O') and Segno = '+' and "
         "Interno <> 'S' "},
        {kCampoCliDa, 115, 0, "Conto|115|3|"},
        {kCampoCliA, 116, 0, "Conto|116|3|"},
        {kCampoMoneta, 113, 0, "Moneta|113|-|"},
        {kCampoArticoloDa, 113, 0, "Articolo|113|-|"},
        {kCampoArticoloA, 116, 0, "Articolo|116|-|"},
        {kCampoTipoDocPrev, 113, 1, ""},
        {kCampoArticoloDa, 113, 2, ""},
        {kCampoTipoDocPrev, 117, 0, ""},
        {kCampoTipoDocPrev, 112, 0, ""},
        {kCampoDataRifDa, 113, 0, ""},
        {kCampoPrefDoc, 113, 0, ""},
        {kCampoDataEva, 113, 0, ""},
        {kCampoInDesc, 113, 0, ""},
    };
    for (const auto& c : casi) {
        // Packs the row into one number, e.g. field 200, key 113, shift 2 gives 201132.
        SCOPED_TRACE(c.indice * 1000 + c.tasto * 10 + c.shift);
        // Cleared per row, so Elenchi holds only the call made by this key.
        aiuto.finto.chiamate.clear();
        f.txt_KeyUp(c.indice, c.tasto, c.shift);
        // An empty expectation means the key must open no list at all.
        if (*c.atteso) {
            ASSERT_EQ(Elenchi().size(), 1);
            EXPECT_TRUE(Elenchi().at(0).endsWith(QString::fromLatin1(c.atteso)))
                << Elenchi().at(0).toStdString();
        } else {
            EXPECT_TRUE(Elenchi().isEmpty());
        }
    }
}

TEST_F(FormEvasPre, IlBottoneTrePuntiFaComeF2) {
    FormProva f(ctx.az);
    f.Form_Load();
    // Shown and activated first, so the button is clicked on a visible, active form.
    f.show();
    QApplication::setActiveWindow(&f);
    aiuto.finto.chiamate.clear();
    // The fake's queued answer: the list returns A2 with its description, which the form writes
    // into the field and label.
    aiuto.finto.elenchi.push_back({false, QStringLiteral("A2"), QStringLiteral("Articolo due")});
    f.ComHlp(kCampoArticoloDa)->click();
    ASSERT_EQ(Elenchi().size(), 1);
    EXPECT_TRUE(Elenchi().at(0).endsWith(u"Articolo|113|-|"));
    EXPECT_EQ(f.txt(kCampoArticoloDa)->text(), u"A2");
    EXPECT_EQ(f.Lab(kCampoArticoloDa)->text(), u"Articolo due");
    // The button takes no focus, so clicking it leaves the cursor where it was.
    EXPECT_EQ(f.ComHlp(kCampoArticoloDa)->focusPolicy(), Qt::NoFocus);
}

// The button's lookup reads the database under the click: a failure (here the real component
// on a database without the articles table) is told with the error box and the form stays.
TEST_F(FormEvasPre, UnErroreDelDatabaseSottoIlBottoneTrePuntiVieneSoloMostrato) {
    FormProva f(ctx.az);
    f.Form_Load();
    f.show();
    QApplication::setActiveWindow(&f);
    // The real component, over the company's lookup catalogue, is initialised on the test
    // database, which has no articles table.
    TeskAiutoDecod componente(CatalogoAiutiAzienda());
    QWidget* principale = nullptr;
    OggettoComune* comune = nullptr;
    componente.Inizializza(principale, nullptr, comune, &db.Conn(), db.Nome(), 0, kErrore, "p",
                           "dd/mm/yyyy");
    riquadri.righe.clear();
    {
        // The global lookup points to the real component only inside the braces, and the previous
        // one is restored when the block ends.
        GlobaleProva<TeskAiuto*> reale(gAiuto, &componente);
        // Field 200 is the article "from" field, whose lookup reads the database under the click.
        f.ComHlp(200)->click();
    }
    // Exactly one box, the error message. The form stays open, the field stays empty and no help
    // form opens.
    ASSERT_EQ(riquadri.righe.size(), 1) << riquadri.righe.join(u'\n').toStdString();
    EXPECT_TRUE(riquadri.righe[0].startsWith(u"MSGBOX|&Ok|Errore(3146): "))
        << riquadri.righe[0].toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.txt(200)->text(), u"");
    EXPECT_FALSE(componente.FormAiuto().Visible());
}

TEST_F(FormEvasPre, IlCorrispettivoSvuotaIlTipoDiEvasione) {
    FormProva f(ctx.az);
    f.Form_Load();
    // Checking the box empties the conversion type, but the prefix and Fattura() keep their
    // earlier state.
    f.CheCorrispettivo->setChecked(true);
    EXPECT_EQ(f.txt(kCampoDocEva)->text(), u"");
    // Field 30 is not checked again: the prefix stays as it was.
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"A");
    EXPECT_TRUE(f.Fattura());
    f.txt(kCampoDocEva)->setText(QStringLiteral("FAT"));
    // Unchecking does not restore a type: the text typed meanwhile stays.
    f.CheCorrispettivo->setChecked(false);
    EXPECT_EQ(f.txt(kCampoDocEva)->text(), u"FAT");
}

// Invalid or out-of-range dates only turn red. Empty or valid dates keep the window colour, and no
// box is ever shown.
TEST_F(FormEvasPre, LeDateSiColoranoSenzaMessaggi) {
    FormProva f(ctx.az);
    f.Form_Load();
    const struct {
        int indice;
        const char* testo;
        int32_t colore;
    } casi[] = {
        {kCampoDataEva, "14/12/2026", kFinestra}, {kCampoDataEva, "31/02/2026", kErrore},
        {kCampoDataEva, "abc", kErrore},          {kCampoDataRifDa, "", kFinestra},
        {kCampoDataRifA, "01/01/1800", kErrore},  {kCampoDataDocDa, "01/03/2026", kFinestra},
        {kCampoDataDocA, "32/01/2026", kErrore},  {kCampoDataConsDa, "", kFinestra},
        {kCampoDataConsA, "x", kErrore},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.indice);
        Esci(f, c.indice, QString::fromLatin1(c.testo));
        EXPECT_EQ(ColoreSfondo(f.txt(c.indice)), c.colore) << c.testo;
        // A date corrected and left again loses the error colour.
        Esci(f, c.indice, QStringLiteral("01/06/2026"));
        EXPECT_EQ(ColoreSfondo(f.txt(c.indice)), kFinestra);
    }
    EXPECT_TRUE(riquadri.righe.filter(u"MSGBOX").isEmpty());
}

// An unknown code is described as "** INESISTENTE **" but is not coloured as an error. An empty
// code clears the description.
TEST_F(FormEvasPre, ICodiciSiDecodificano) {
    FormProva f(ctx.az);
    f.Form_Load();
    const struct {
        int indice;
        const char* testo;
        const char* descrizione;
    } casi[] = {
        {kCampoMoneta, "Euro", "Euro"},
        {kCampoMoneta, "XX", "** INESISTENTE **"},
        {kCampoMoneta, "", ""},
        {kCampoArticoloA, "A1", "Articolo uno"},
        {kCampoArticoloA, "ZZ", "** INESISTENTE **"},
        {kCampoArticoloA, "", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        Esci(f, c.indice, QString::fromLatin1(c.testo));
        EXPECT_EQ(f.Lab(c.indice)->text(), QString::fromUtf8(c.descrizione));
        EXPECT_NE(ColoreSfondo(f.txt(c.indice)), kErrore);
    }
    EXPECT_TRUE(riquadri.righe.filter(u"MSGBOX").isEmpty());
}

TEST_F(FormEvasPre, IlCampoAsegueIlCampoDaEFaSubitoLaSuaDescrizione) {
    FormProva f(ctx.az);
    f.Form_Load();
    // "a:" empty: it takes the code and its description.
    Esci(f, 200, QStringLiteral("A1"));
    EXPECT_EQ(f.Lab(kCampoArticoloDa)->text(), u"Articolo uno");
    EXPECT_EQ(f.txt(kCampoArticoloA)->text(), u"A1");
    EXPECT_EQ(f.Lab(kCampoArticoloA)->text(), u"Articolo uno");
    // "a:" holding another code: overwritten, and its description follows at once.
    f.txt(kCampoArticoloA)->setText(QStringLiteral("A1"));
    // A "to" already filled is overwritten by the new "from" value (A2), with its description.
    Esci(f, 200, QStringLiteral("A2"));
    EXPECT_EQ(f.txt(kCampoArticoloA)->text(), u"A2");
    EXPECT_EQ(f.Lab(kCampoArticoloA)->text(), u"Articolo due");
    // A range "from" > "to" typed in "a:" is only decoded here; "&Ok" judges the order.
    Esci(f, 210, QStringLiteral("A1"));
    EXPECT_EQ(f.txt(kCampoArticoloDa)->text(), u"A2");
    EXPECT_EQ(f.Lab(kCampoArticoloA)->text(), u"Articolo uno");
    EXPECT_NE(ColoreSfondo(f.txt(kCampoArticoloA)), kErrore);
}

// Prefix check for an invoice type: the case of a listed one-letter prefix does not matter, and
// empty passes. "ab" or a prefix outside "AM" turns red silently. M is red and also raises a box,
// because its register has the margin scheme and PRE does not.
TEST_F(FormEvasPre, IlPrefissoFattureSiControllaSuiRegistriIva) {
    FormProva f(ctx.az);
    f.Form_Load();
    const struct {
        const char* prefisso;
        int32_t colore;
        const char* messaggio;
    } casi[] = {
        {"A", kFinestra, ""},
        {"a", kFinestra, ""},
        {"", kFinestra, ""},
        {"ab", kErrore, ""},
        {"Z", kErrore, ""},
        // In the list, but its register is a margin-scheme one and the type is not.
        {"M", kErrore, "MSGBOX|&Ok|Prefisso Fattura con flag regime del margine"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prefisso);
        // Cleared per row, so only this prefix's box is compared.
        riquadri.righe.clear();
        Esci(f, 160, QString::fromLatin1(c.prefisso));
        EXPECT_EQ(ColoreSfondo(f.txt(kCampoPrefDoc)), c.colore);
        const QStringList box = riquadri.righe.filter(u"MSGBOX");
        if (*c.messaggio) {
            EXPECT_EQ(box, QStringList{QString::fromLatin1(c.messaggio)});
        } else {
            EXPECT_TRUE(box.isEmpty()) << box.join(u'\n').toStdString();
        }
    }
}

TEST_F(FormEvasPre, IlPrefissoDdtSiControllaSuiPrefissiDdt) {
    FormProva f(ctx.az);
    f.Form_Load();
    // Switching the conversion to DDT makes the prefix check use the delivery-note list "BD".
    Esci(f, 30, QStringLiteral("DDT"));
    ASSERT_EQ(f.TipoEva(), u"B");
    const struct {
        const char* prefisso;
        int32_t colore;
    } casi[] = {
        {"B", kFinestra}, {"d", kFinestra}, {"", kFinestra}, {"A", kErrore}, {"BD", kErrore}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prefisso);
        Esci(f, 160, QString::fromLatin1(c.prefisso));
        EXPECT_EQ(ColoreSfondo(f.txt(kCampoPrefDoc)), c.colore);
    }
    EXPECT_TRUE(riquadri.righe.filter(u"MSGBOX").isEmpty());
}

TEST_F(FormEvasPre, IlTipoDiEvasioneGuidaPrefissoAcquistiEStato) {
    FormProva f(ctx.az);
    f.Form_Load();
    // Delivery note: caption, list hint, default prefix, no purchases.
    f.FraCreazAcq->setVisible(true);
    // PRD proposes DDT. This changes the caption, the hint list, the prefix ("B"), Fattura(),
    // SplitPay (0) and hides the purchase options.
    Esci(f, 20, QStringLiteral("PRD"));
    EXPECT_EQ(f.txt(kCampoDocEva)->text(), u"DDT");
    EXPECT_EQ(f.MagCausaleRientro(), u"RIE");
    EXPECT_EQ(f.Label1(160)->text(), u"Prefisso DDT: ");
    EXPECT_EQ(f.Lab(kCampoPrefDoc)->text(), u"(Elenco prefissi da Parametri Fatturazione: BD )");
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"B");
    EXPECT_FALSE(f.Fattura());
    EXPECT_EQ(f.SplitPay(), 0);
    EXPECT_FALSE(f.FraCreazAcq->isVisibleTo(&f));
    EXPECT_FALSE(f.CheSuDispon->isVisibleTo(&f));
    EXPECT_EQ(f.CreaAcq(), 0);
    // The type's own delivery-note prefix wins.
    Esci(f, 20, QStringLiteral("PRB"));
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"D");
    // Sales order: the prefix hidden and emptied, purchases shown with the option kept.
    f.OptCreaAcq[0]->setChecked(true);
    // A sales order hides the prefix with its caption and hint, empties it, and shows the purchase
    // frame and availability box.
    Esci(f, 20, QStringLiteral("PRO"));
    EXPECT_FALSE(f.txt(kCampoPrefDoc)->isVisibleTo(&f));
    EXPECT_FALSE(f.Label1(160)->isVisibleTo(&f));
    EXPECT_FALSE(f.Lab(kCampoPrefDoc)->isVisibleTo(&f));
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"");
    EXPECT_TRUE(f.FraCreazAcq->isVisibleTo(&f));
    EXPECT_TRUE(f.CheSuDispon->isVisibleTo(&f));
    f.OptCreaAcq[2]->setChecked(true);
    Esci(f, 30, QStringLiteral("ORD"));
    EXPECT_EQ(f.CreaAcq(), 2);
    // Invoice with its own prefix and a split-payment causal ("s").
    Esci(f, 30, QStringLiteral("FSP"));
    EXPECT_EQ(f.Label1(160)->text(), u"Prefisso fatture: ");
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"M");
    EXPECT_TRUE(f.Fattura());
    EXPECT_EQ(f.SplitPay(), 2);
    // Leaving field 20 always proposes its conversion type again.
    Esci(f, 30, QStringLiteral("DDT"));
    // Leaving the quote-type field proposes its conversion type again (PRE gives FAT) even after a
    // manual change, and SplitPay returns to 1.
    Esci(f, 20, QStringLiteral("PRE"));
    EXPECT_EQ(f.txt(kCampoDocEva)->text(), u"FAT");
    EXPECT_EQ(f.SplitPay(), 1);
}

TEST_F(FormEvasPre, SenzaElenchiDiPrefissiLoDiceIlSuggerimento) {
    // With both prefix lists empty, the hint names the missing list for the current kind of
    // document.
    maschera.host.parametri.insert("Ditta.EleRegIvaVen", QString());
    maschera.host.parametri.insert("Fat.ElePrefDdt", QString());
    FormProva f(ctx.az);
    f.Form_Load();
    EXPECT_EQ(f.Lab(kCampoPrefDoc)->text(),
              u"Mancano in Param.di Contabilità i prefissi per fattura !!");
    f.txt(kCampoPrefDoc)->setText(QStringLiteral("Q"));
    // Changing the kind changes only the hint; the typed prefix Q stays.
    Esci(f, 30, QStringLiteral("DDT"));
    EXPECT_EQ(f.Lab(kCampoPrefDoc)->text(),
              u"Mancano in Param.di Contabilità i prefissi per DDT !!");
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"Q");
}

TEST_F(FormEvasPre, RegimeDelMargineSenzaRegistroAdatto) {
    FormProva f(ctx.az);
    f.Form_Load();
    riquadri.righe.clear();
    // PRM proposes FMA and keeps the default prefix A, whose register lacks the margin scheme. The
    // field turns red and a box names the mismatch.
    Esci(f, 20, QStringLiteral("PRM"));
    EXPECT_EQ(f.txt(kCampoDocEva)->text(), u"FMA");
    EXPECT_EQ(f.txt(kCampoPrefDoc)->text(), u"A");
    EXPECT_EQ(f.RegMargPre(), u"S");
    EXPECT_EQ(f.RegMargEva(), u"S");
    EXPECT_EQ(ColoreSfondo(f.txt(kCampoPrefDoc)), kErrore);
    EXPECT_EQ(riquadri.righe.filter(u"MSGBOX"),
              QStringList{"MSGBOX|&Ok|Prefisso Fattura senza flag regime del margine"});
    // The margin-scheme register passes.
    riquadri.righe.clear();
    // The margin-scheme register M clears the error without any box.
    Esci(f, 160, QStringLiteral("M"));
    EXPECT_EQ(ColoreSfondo(f.txt(kCampoPrefDoc)), kFinestra);
    EXPECT_TRUE(riquadri.righe.filter(u"MSGBOX").isEmpty());
}

TEST_F(FormEvasPre, UnCampoRossoBloccaOkEPrendeIlFuoco) {
    FormProva f(ctx.az);
    f.Form_Load();
    f.show();
    QApplication::setActiveWindow(&f);
    // With no field in error, "&Ok" starts one run.
    f.comOk->click();
    EXPECT_EQ(f.avvii, 1);
    // Field 60 is the reference "from" date. The impossible date turns it red.
    Esci(f, 60, QStringLiteral("99/99/2026"));
    f.txt(kCampoDataEva)->setFocus();
    riquadri.righe.clear();
    // A red field blocks the run, shows one box, and moves focus to the first red field even
    // though focus was elsewhere.
    f.comOk->click();
    EXPECT_EQ(f.avvii, 1);
    EXPECT_EQ(riquadri.righe.filter(u"MSGBOX"),
              QStringList{"MSGBOX|&Ok|Data Errata o Campo Errato"});
    EXPECT_EQ(QApplication::focusWidget(), f.txt(kCampoDataRifDa));
    // Corrected but not checked again, it still blocks.
    f.txt(kCampoDataRifDa)->setText(QStringLiteral("01/06/2026"));
    f.comOk->click();
    EXPECT_EQ(f.avvii, 1);
    f.txt_LostFocus(kCampoDataRifDa);
    f.comOk->click();
    EXPECT_EQ(f.avvii, 2);
}

TEST_F(FormEvasPre, UnCampoNascostoNonBloccaOk) {
    FormProva f(ctx.az);
    f.Form_Load();
    // An unknown prefix turns the field red and blocks "&Ok".
    Esci(f, 160, QStringLiteral("Z"));
    ASSERT_EQ(ColoreSfondo(f.txt(kCampoPrefDoc)), kErrore);
    f.comOk->click();
    EXPECT_EQ(f.avvii, 0);
    // A sales order hides the prefix: its error goes with it.
    Esci(f, 30, QStringLiteral("ORD"));
    EXPECT_NE(ColoreSfondo(f.txt(kCampoPrefDoc)), kErrore);
    f.comOk->click();
    EXPECT_EQ(f.avvii, 1);
}

TEST_F(FormEvasPre, PassaAConsegnaTitoloNomeEChiave) {
    FormProva f(ctx.az);
    f.Form_Load();
    f.osKeySec = QStringLiteral("K2");
    maschera.host.chiamate.clear();
    // PassaA sends the host the form's title, its name and its secondary key, in that order.
    f.PassaA();
    EXPECT_EQ(maschera.host.chiamate,
              QStringList{"InviaPassaA|" + f.windowTitle() + "|frmEvasPre|K2"});
}

// "&Ok" pressed by its access key while the cursor is still in the field just typed: the field
// is left and checked first, as Tab would, and only then does "&Ok" check and start. Each row
// is played on a new form, shown and active: the text typed in the field, then Alt+O sent as
// a key (the shortcut clicks "&Ok" a moment later); once straight from the field and once
// after Tab. Both must end as the row says.
class OkDaTastiera : public FormEvasPre {
protected:
    // One scenario: a name for the trace, the field index, the text typed, and the expected
    // outcome fields.
    struct Caso {
        const char* nome;
        int indice;
        const char* digitato;
        // The outcome: the boxes, the field's text, description and colour, the control with
        // the focus, and what the engine received ("" when no run started): reference "Numero
        // dal:", document "data dal:", currency, conversion type, prefix, split payment.
        const char* box;
        const char* testo;
        const char* descrizione;
        const char* colore;
        const char* fuoco;
        const char* motore;
    };

    // Turns the two known backgrounds into words so mismatches read clearly. Any other value is
    // shown in hex.
    static QString NomeColore(int32_t colore) {
        switch (colore) {
            case kErrore:
                return QStringLiteral("errore");
            case kFinestra:
                return QStringLiteral("finestra");
            default:
                return QString::number(colore, 16);
        }
    }

    // Joins all six outcome parts into one string, so a single comparison shows every difference
    // at once.
    static QString Riassunto(const QString& box, const QString& testo, const QString& descrizione,
                             const QString& colore, const QString& fuoco, const QString& motore) {
        return QStringList{"box: " + box,       "testo: " + testo, "descrizione: " + descrizione,
                           "colore: " + colore, "fuoco: " + fuoco, "motore: " + motore}
            .join(u"; ");
    }

    static QString Atteso(const Caso& c) {
        return Riassunto(QString::fromUtf8(c.box), QString::fromUtf8(c.testo),
                         QString::fromUtf8(c.descrizione), QString::fromLatin1(c.colore),
                         QString::fromLatin1(c.fuoco), QString::fromLatin1(c.motore));
    }

    // Names the focused control: comOk, txt(i) for field indices 10 to 240 in steps of 10,
    // otherwise its object name, or "-" when nothing has focus.
    static QString NomeFuoco(const frmEvasPre& f) {
        QWidget* fuoco = QApplication::focusWidget();
        if (fuoco == f.comOk) {
            return QStringLiteral("comOk");
        }
        for (int i = 10; i <= 240; i += 10) {
            if (fuoco && fuoco == f.txt(i)) {
                return QStringLiteral("txt(%1)").arg(i);
            }
        }
        return fuoco ? fuoco->objectName() : QStringLiteral("-");
    }

    // Plays one row on a new form, so rows and the two paths share no state.
    QString Premi(const Caso& c, bool tabPrima) {
        FormProva f(ctx.az);
        f.Form_Load();
        f.show();
        QApplication::setActiveWindow(&f);
        QLineEdit* campo = f.txt(c.indice);
        campo->setFocus();
        riquadri.righe.clear();
        // Typed as real key events into the focused field, so no check has run yet.
        QTest::keyClicks(campo, QString::fromUtf8(c.digitato));
        if (tabPrima) {
            // Tab leaves the field first, giving the reference outcome that plain Alt+O must
            // match.
            QTest::keyClick(campo, Qt::Key_Tab);
        }
        // Sent to whatever holds focus: the field itself when Tab was skipped.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        // The shortcut presses the button now and clicks it when the press has been seen.
        EXPECT_TRUE(f.comOk->isDown());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.comOk->isDown(); }, 2000));
        QString motore;
        // The engine is read only after a run. Otherwise motore stays "".
        if (f.avvii > 0) {
            const scEvaPrev& e = *f.Avvio().Motore();
            // E.g. "data abbreviata" gives "0|05/03/2026||FAT|A|1": no reference number, the
            // expanded date, no currency, FAT, prefix A, split 1.
            motore = QStringList{QString::number(e.olNumRifDa),
                                 e.ovDataDocDa.isVuotoONull() ? QStringLiteral("-")
                                                              : e.ovDataDocDa.testo(),
                                 e.osMoneta,
                                 e.osTipoDocEva,
                                 e.osPrefDoc,
                                 QString::number(e.oiSplitPay)}
                         .join(u'|');
        }
        // Some fields have no description label, shown as "-".
        QLabel* descrizione = f.Lab(c.indice);
        return Riassunto(riquadri.righe.filter(u"MSGBOX").join(u" / "), campo->text(),
                         descrizione ? descrizione->text() : QStringLiteral("-"),
                         NomeColore(ColoreSfondo(campo)), NomeFuoco(f), motore);
    }
};

// Either way the outcome must match: a bad number or date blocks the run with focus on the field.
// "5/3/26" is expanded and runs. An unknown currency does not block. DDT switches the prefix to B
// with split 0. Prefix M shows its own box before "&Ok"'s.
TEST_F(OkDaTastiera, IlCampoSiControllaPrimaDiOkComeConTab) {
    const Caso casi[] = {
        {"numero troppo grande", kCampoNumRifDa, "3000000000",
         "MSGBOX|&Ok|Data Errata o Campo Errato", "3000000000", "-", "errore", "txt(80)", ""},
        {"numero con una data", kCampoNumRifDa, "32/01", "MSGBOX|&Ok|Data Errata o Campo Errato",
         "32/01", "-", "errore", "txt(80)", ""},
        {"data impossibile", kCampoDataDocDa, "32/01/2026", "MSGBOX|&Ok|Data Errata o Campo Errato",
         "32/01/2026", "-", "errore", "txt(100)", ""},
        {"data abbreviata", kCampoDataDocDa, "5/3/26", "", "05/03/2026", "-", "finestra", "comOk",
         "0|05/03/2026||FAT|A|1"},
        {"moneta sconosciuta", kCampoMoneta, "XX", "", "XX", "** INESISTENTE **", "finestra",
         "comOk", "0|-|XX|FAT|A|1"},
        {"ddt al posto della fattura", kCampoDocEva, "DDT", "", "DDT", "Ddt", "finestra", "comOk",
         "0|-||DDT|B|0"},
        // The check's own box comes first, then "&Ok"'s.
        {"prefisso di un registro del margine", kCampoPrefDoc, "M",
         "MSGBOX|&Ok|Prefisso Fattura con flag regime del margine / "
         "MSGBOX|&Ok|Data Errata o Campo Errato",
         "M", "(Elenco prefissi da Parametri Fatturazione: AM )", "errore", "txt(160)", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Alt+O straight from the field must check the field first, exactly as Tab does in the
        // next line.
        EXPECT_EQ(Premi(c, false), Atteso(c)) << "Alt+O dal campo";
        EXPECT_EQ(Premi(c, true), Atteso(c)) << "Tab, poi Alt+O";
    }
}

}  // namespace
