#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

struct ContestoAzienda;
class Dravek;
class scEvaPrev;
class SelezioneManuale;

// The parameter form's fields, by the index that names them in the form (`txt(Index)`,
// `Lab(Index)`) and in `ValoriAvvio::txt`.
enum CampoEvasPre : int {
    kCampoDataEva = 10,      // "Data di evasione:"
    kCampoTipoDocPrev = 20,  // "Tipo Documento Prev.:"
    kCampoDocEva = 30,       // "Doc di evasione:"
    kCampoCliDa = 40,        // "Cliente  da:"
    kCampoCliA = 50,
    kCampoDataRifDa = 60,  // "Riferimento:  data dal:"
    kCampoDataRifA = 70,
    kCampoNumRifDa = 80,  // reference "Numero dal:"
    kCampoNumRifA = 90,
    kCampoDataDocDa = 100,  // "Documento:  data dal:"
    kCampoDataDocA = 110,
    kCampoNumDocDa = 130,  // document "Numero dal:"
    kCampoNumDocA = 150,
    kCampoPrefDoc = 160,     // "Prefisso fatture: "
    kCampoPerIvaMese = 170,  // "Periodo Iva: mese:"
    kCampoPerIvaAnno = 180,  // "Anno:"
    kCampoMoneta = 190,      // "Moneta:"
    kCampoArticoloDa = 200,  // "Articolo da:"
    kCampoArticoloA = 210,
    kCampoDataConsDa = 220,  // "Data consegna dal:"
    kCampoDataConsA = 230,
    kCampoInDesc = 240,  // "In descrizione:"
};

// What the parameter form holds when "&Ok" is pressed: the texts of its fields by index, the
// options and the state its field checks left.
struct ValoriAvvio {
    std::map<int, QString> txt;  // field texts by index (CampoEvasPre)
    bool manuale = false;        // "Tipo evasione:" "Manuale"
    bool corrispettivo = false;  // "Evasione con corrispettivo"
    bool suDispon = false;
    int16_t creaAcq = -1;  // the first purchase option selected, -1 when none is
    QString msRegMargPre = QStringLiteral("N");
    QString msRegMargEva = QStringLiteral("N");
    QString msMagCausaleRientro;
    int16_t miSplitPay = 0;
    QString osKeySec;  // the form's secondary key
    // Gives the focus to the first visible field its check left in error and answers true;
    // false (or none set) when no field is in error.
    std::function<bool()> campoErrato;

    // The text of a field ("" for one the form does not have).
    QString Testo(int indice) const;
};

// The start of a run from the parameter form's "&Ok", apart from the widgets: the checks of
// the selection one after the other (the first that fails is told and ends the start), the
// copy into the form's engine, the retail-receipt set-up check and the start itself: the
// hand-over to the manual selection, or the rates of the foreign currencies and the run.
//
// The engine is created by the first start that passes the first check and lives as long as
// this object; every start writes its fields again. A manual start hands the selection a new
// engine (creaMotore) with its fields (scEvaPrev::CopiaCampi). The checks and the rates work on the
// engine's company.
class AvvioEvasione {
public:
    // The engines it makes work on the company of the context, which must outlive them.
    explicit AvvioEvasione(const ContestoAzienda& az);
    ~AvvioEvasione();
    AvvioEvasione(const AvvioEvasione&) = delete;
    AvvioEvasione& operator=(const AvvioEvasione&) = delete;

    // How an engine is made, the form's and each one a manual start hands over (tests give
    // them stand-in services).
    std::function<std::shared_ptr<scEvaPrev>()> creaMotore;
    // How an automatic run is started once its rates are in (the engine's run by default).
    std::function<void(scEvaPrev&)> lancia;
    // The manual selection a manual run is handed to (SelezioneManuale::Predefinita by default).
    std::function<std::shared_ptr<SelezioneManuale>()> selezione;
    // Shows the rates of the run's foreign currencies for the user to give or confirm; false
    // when the user cancelled. Not called when the run has no foreign currency.
    std::function<bool(const std::shared_ptr<Dravek>& pgCambi, const QString& psKeySec)>
        chiediCambi;

    // The form's engine, null until a start passed the first check.
    const std::shared_ptr<scEvaPrev>& Motore() const { return mgEvaPrev; }

    // One "&Ok" runs the next three steps in their order, each only when the one before
    // passed; each answers false when a check refused (its message shown) or the user
    // cancelled.

    // The checks of the selection, up to the field ranges. Field 70 of `v` may have taken the
    // evasion date: the form shows it.
    bool Controlla(ValoriAvvio& v);
    // The copy of the selection and options into the engine and the retail-receipt check.
    bool Prepara(const ValoriAvvio& v);
    // The start of the run prepared: the hand-over of a manual run, or the rates and the run.
    // False when the user cancelled the rates.
    bool Lancia(const QString& psKeySec);
    // Fills the engine's rates with one item per foreign currency of the selected quotes,
    // holding the rate known at the evasion date (0 when none is known); true when there is
    // one at least.
    bool RaccogliCambi();

private:
    void AvviaManuale(const QString& psKeySec);
    bool AvviaAutomatica(const QString& psKeySec);

    std::shared_ptr<scEvaPrev> mgEvaPrev;
};
