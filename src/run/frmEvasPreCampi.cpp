// The checks of the parameter form's fields when they lose the focus: decodes, dates, numbers,
// the document types with the prefix and purchase options that follow them, the ranges.
#include "run/frmEvasPre.h"

#include "company/AiutoCampi.h"
#include "company/AiutoUtilPrg.h"
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "company/ParametriHost.h"
#include "frame/FunVarie.h"
#include "frame/MsgCom.h"
#include "run/AvvioEvasione.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/ConfrontaTesti.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The value of column i that the decode gave back in place of its name; empty when the code
// was not found.
QString Colonna(const Variant& campi, int i) {
    // A value that is not an array, or an index past its end, gives empty instead of reading out
    // of range. A Null or empty column also gives empty, so callers only need isEmpty to tell "not
    // found" from a value.
    if (!campi.isArray() || i >= static_cast<int>(campi.array().size())) {
        return QString();
    }
    const Variant& v = campi.array()[i];
    return v.isVuotoONull() ? QString() : v.testo();
}

// Builds the list of column names that DecodCodice fills in place. Callers read the results back
// by position, so the order of the names is the order of the Colonna indices: with
// {"FattDocEvasione", "MagCausaleRientro", "RegimeMargine"}, index 1 is the return cause.
Variant Colonne(std::initializer_list<const char*> nomi) {
    Variant::Array a;
    for (const char* n : nomi) {
        a.push_back(QString::fromLatin1(n));
    }
    return a;
}

// Turns a Latin-1 letter into a SQL text literal for the decode filters; only the document-type
// letters P, B, F and O pass through it.
QString Sql(const char* testo) {
    return UtilDbase::FormattaSql(QString::fromLatin1(testo), kTipoTesto);
}

}  // namespace

// The field's colour is restored before the field is checked. A field the user has corrected then
// keeps no earlier mark unless its own check sets one again.
void frmEvasPre::txt_LostFocus(int Index) {
    QLineEdit* campo = txt(Index);
    if (!campo) {
        return;
    }
    RipristinaColoreCampo(campo, false);
    switch (Index) {
        case kCampoDataEva:
            // The evasion date is checked with a different kind from the range dates below.
            ControllaData(Index, -4);
            break;
        case kCampoTipoDocPrev:
            ControllaTipoPrev();
            break;
        case kCampoDocEva:
            ControllaTipoEva();
            break;
        case kCampoCliDa:
            // Leaving customer "from" overwrites customer "to" with the same code and decodes
            // both. Leaving "to" decodes only "to", so a "to" typed after "from" is kept.
            ControllaIntervallo(kCampoCliDa, true);
            break;
        case kCampoCliA:
            DecodConto(campo, Lab(kCampoCliA), -1, 3, nullptr, -1);
            break;
        case kCampoDataRifDa:
        case kCampoDataRifA:
        case kCampoDataDocDa:
        case kCampoDataDocA:
        case kCampoDataConsDa:
        case kCampoDataConsA:
            ControllaData(Index, -2);
            break;
        case kCampoNumRifDa:
        case kCampoNumRifA:
        case kCampoNumDocDa:
        case kCampoNumDocA:
            // A text that is no whole number would be read as 0: marked in error, as a bad date
            // is, so that "&Ok" refuses it.
            ControllaCampo(campo, Variant(int16_t{3}), 1);
            break;
        case kCampoPerIvaMese:
        case kCampoPerIvaAnno:
            ControllaCampo(campo, Variant(int16_t{2}), 1);
            break;
        case kCampoPrefDoc:
            ControllaPrefisso();
            break;
        case kCampoMoneta:
            DecodCodice(QStringLiteral("Moneta"), campo, Lab(kCampoMoneta));
            break;
        case kCampoArticoloDa:
            ControllaIntervallo(kCampoArticoloDa, false);
            break;
        case kCampoArticoloA:
            DecodCodice(QStringLiteral("Articolo"), campo, Lab(kCampoArticoloA));
            break;
        default:
            break;
    }
}

void frmEvasPre::ControllaData(int Index, int16_t piTipo) {
    ControllaCampo(txt(Index), Variant(piTipo), 1);
}

// The quote type is decoded only among types with tipo 'P'. Three of its columns are read back:
// the default target type, the return cause and the margin flag.
void frmEvasPre::ControllaTipoPrev() {
    Variant campi = Colonne({"FattDocEvasione", "MagCausaleRientro", "RegimeMargine"});
    DecodCodice(QStringLiteral("FattDocumento"), txt(kCampoTipoDocPrev), Lab(kCampoTipoDocPrev),
                Variant(), 0, int16_t{0}, QString(), &campi, QStringLiteral("tipo=") + Sql("P"));
    // Every time, also without a change: the configured conversion type replaces field 30.
    txt(kCampoDocEva)->setText(Colonna(campi, 0));
    msMagCausaleRientro = Colonna(campi, 1);
    const QString regime = Colonna(campi, 2);
    // An empty margin flag counts as "N", so later tests against "S" always compare a definite
    // value.
    msRegMargPre = UtilDbase::Vuoto(regime) ? QStringLiteral("N") : regime;
    RipristinaColoreCampo(txt(kCampoDocEva), false);
    ControllaTipoEva();
}

// The target type is decoded only among types B, F and O with Segno '+' and Interno not 'S'. Its
// kind decides the prefix: B proposes a DDT prefix from PrefBolle, and F proposes an invoice
// prefix from PrefRegIva and reads the split-payment flag. Any other kind hides the prefix; so
// does a code not found, because msTipoEva is then empty.
void frmEvasPre::ControllaTipoEva() {
    Variant campi = Colonne({"PrefRegIva", "Tipo", "PrefBolle", "RegimeMargine", "Causale"});
    DecodCodice(QStringLiteral("FattDocumento"), txt(kCampoDocEva), Lab(kCampoDocEva), Variant(), 0,
                int16_t{0}, QString(), &campi,
                QStringLiteral("(tipo=") + Sql("B") + QStringLiteral(" or tipo=") + Sql("F") +
                    QStringLiteral(" or tipo=") + Sql("O") +
                    QStringLiteral(") and Segno = '+' and Interno <> 'S' "));
    const QString regime = Colonna(campi, 3);
    msRegMargEva = UtilDbase::Vuoto(regime) ? QStringLiteral("N") : regime;
    // Cleared before the new kind is read, so a previous invoice type cannot leave it set.
    mbFattura = false;
    msTipoEva = Colonna(campi, 1);
    if (Uguale(msTipoEva, u"B")) {
        ImpostaPrefisso(true, Colonna(campi, 2));
    } else if (Uguale(msTipoEva, u"F")) {
        mbFattura = true;
        ImpostaPrefisso(false, Colonna(campi, 0));
    } else {
        NascondiPrefisso();
    }
    if (mbFattura) {
        // Only an invoice gets 1 or 2. Every other kind gets 0, the scale of oiSplitPay.
        LeggiSplitPay(Colonna(campi, 4));
    } else {
        miSplitPay = 0;
    }
}

// Shows the prefix field with the list of allowed prefixes, or a warning when that list is empty.
// It proposes a prefix, hides the purchase-order options and, for invoices, checks the margin
// scheme.
void frmEvasPre::ImpostaPrefisso(bool pbDdt, const QString& psPrefTipo) {
    QLineEdit* prefisso = txt(kCampoPrefDoc);
    Label1(160)->setVisible(true);
    Lab(kCampoPrefDoc)->setVisible(true);
    prefisso->setVisible(true);
    Label1(160)->setText(pbDdt ? QStringLiteral("Prefisso DDT: ")
                               : QStringLiteral("Prefisso fatture: "));
    const QString elenco = pbDdt ? LeggiPrefDdtEle() : LeggiRegIvaVenEle();
    if (elenco.isEmpty()) {
        Lab(kCampoPrefDoc)
            ->setText(
                pbDdt
                    ? QStringLiteral("Mancano in Param.di Contabilità i prefissi per DDT !!")
                    : QStringLiteral("Mancano in Param.di Contabilità i prefissi per fattura !!"));
    } else {
        Lab(kCampoPrefDoc)
            ->setText(QStringLiteral("(Elenco prefissi da Parametri Fatturazione: ") + elenco +
                      QStringLiteral(" )"));
        prefisso->setText(LeggiParametroMenu(pbDdt ? QStringLiteral("Fat.PrefDdt")
                                                   : QStringLiteral("Ditta.RegIvaVen"))
                              .testo());
    }
    // The menu default is written first and the target type's own prefix then overrides it. For
    // example, a default "A" and a type prefix "B" leave "B"; an empty type prefix leaves "A".
    // When the list is empty no default is written, but a type prefix still is.
    if (!txt(kCampoDocEva)->text().trimmed().isEmpty() && !psPrefTipo.isEmpty()) {
        prefisso->setText(psPrefTipo);
    }
    FraCreazAcq->setVisible(false);
    CheSuDispon->setVisible(false);
    // With the purchase options hidden, the first option is checked so that an earlier choice does
    // not stay in force unseen.
    OptCreaAcq[0]->setChecked(true);
    // The proposed prefix replaces the one checked before: its old error no longer applies.
    ImpostaColoreSfondo(prefisso, glColFinestra);
    // Only invoice prefixes are VAT registers, so only they are compared with the margin scheme.
    if (!pbDdt) {
        ControllaRegimeMargine();
    }
}

void frmEvasPre::NascondiPrefisso() {
    QLineEdit* prefisso = txt(kCampoPrefDoc);
    Label1(160)->setVisible(false);
    Lab(kCampoPrefDoc)->setVisible(false);
    prefisso->clear();
    prefisso->setVisible(false);
    // A field the user cannot see must not stop "&Ok".
    RipristinaColoreCampo(prefisso, true);
    FraCreazAcq->setVisible(true);
    CheSuDispon->setVisible(true);
}

// Looks up the cause through the "Causale" help and asks for its SplitPay column. "S" gives 2.
// Anything else gives 1, including an empty column or a cause that is not found.
void frmEvasPre::LeggiSplitPay(const QString& psCausale) {
    Variant codice = psCausale;
    QString descrizione;
    Variant campi = QStringLiteral("SplitPay");
    ApriAiuto(QStringLiteral("Causale"), codice, descrizione, Variant(), 0, 8, QString(), 0,
              &campi);
    miSplitPay = Uguale(campi.isVuotoONull() ? QString() : campi.testo(), u"S") ? 2 : 1;
}

// Compares the target type's margin flag with whether the prefix's sales register is a margin one
// in that year. A mismatch either way marks the prefix in error and tells the user. A match leaves
// the colour as it was.
void frmEvasPre::ControllaRegimeMargine() {
    // The year of the evasion date; without a date, the working date's.
    const Variant data = UtilDbase::Funzione55(txt(kCampoDataEva)->text(), true);
    // When Funzione55 gives back no date, the year falls back to the working date's.
    const int16_t anno = data.tipo() == Variant::Tipo::Data
                             ? static_cast<int16_t>(data.data().anno())
                             : static_cast<int16_t>(m_az.gtDataLavoro.anno());
    const bool registro =
        LeggiRegimeMargine(m_az, anno, QStringLiteral("V"), txt(kCampoPrefDoc)->text());
    const bool margine = Uguale(msRegMargEva, u"S");
    if (margine && !registro) {
        ImpostaColoreSfondo(txt(kCampoPrefDoc), glColErrore);
        msgCom(QStringLiteral("Prefisso Fattura senza flag regime del margine"));
    } else if (!margine && registro) {
        ImpostaColoreSfondo(txt(kCampoPrefDoc), glColErrore);
        msgCom(QStringLiteral("Prefisso Fattura con flag regime del margine"));
    }
}

// Checks the typed prefix against the list that fits the target kind. The margin scheme is checked
// only when the prefix passed and the target is an invoice.
void frmEvasPre::ControllaPrefisso() {
    QLineEdit* prefisso = txt(kCampoPrefDoc);
    if (Uguale(msTipoEva, u"B")) {
        // A delivery note is numbered on the delivery-note prefixes, not on the VAT registers.
        QString codice = prefisso->text();
        const bool valido = InElencoCodici(LeggiPrefDdtEle(), codice, true);
        ImpostaColoreSfondo(prefisso, valido ? glColFinestra : glColErrore);
    } else {
        ColoraRegIvaEle(prefisso);
    }
    // The background colour just set is read back as the result of the check.
    if (ColoreSfondo(prefisso) == glColFinestra && mbFattura) {
        ControllaRegimeMargine();
    }
}

// The "to" field of a range is always the "from" index plus 10; both fields and their labels rely
// on that layout.
void frmEvasPre::ControllaIntervallo(int piDa, bool pbConto) {
    QLineEdit* da = txt(piDa);
    QLineEdit* a = txt(piDa + 10);
    auto decodifica = [&](QLineEdit* campo, int indice) {
        if (pbConto) {
            DecodConto(campo, Lab(indice), -1, 3, nullptr, -1);
        } else {
            DecodCodice(QStringLiteral("Articolo"), campo, Lab(indice));
        }
    };
    decodifica(da, piDa);
    // "to" follows "from"; its description is decoded again so that it never shows another
    // code's.
    a->setText(da->text());
    decodifica(a, piDa + 10);
}
