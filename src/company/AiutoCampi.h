#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>

class QLineEdit;
class QWidget;
struct ContestoAzienda;

// The code lookups of the forms' fields, over the help component (gAiuto, AiutoUtilPrg.h).
// A form opens a field's list from its txt_KeyUp with PrepAiuto (F2 to F5 without Shift, see
// TastoAiuto), decodes a field it leaves with DecodCodice (accounts: DecodConto), and puts an
// account field in its editing form on entry with FormattaConto. The lookup names are those of
// company/ElencoAiuti.h; a kind (an account kind: 3 customers) may be left Empty.

// The article images, read the first time an article list needs them and kept for the run:
// the switch ("Articoli"/"Immagini"), the folder, the height/width ratio, real size or not,
// the position ("A" above, "B" below, "S" left, else right) and the room in twips.
extern QString msImmagini;
extern QString msDirImgArt;
extern double mdImgRapVertOriz;
extern bool mbImgDimReali;
extern QString msImgDove;
extern int32_t mlImgSpazio;

// True for the keys that open a field's list: F2 to F5 without Shift, Ctrl or Alt.
bool TastoAiuto(int piKeyCode, int piShift);

// Sets the component up from the personal settings ("Help"/<table>Campi the columns, for
// accounts with the kind as suffix; "Help"/<table>SQLPass; "Tutti"/"CFHelpRic11" and
// "CFHelpRic12" for accounts; the article images of section "Articoli") and opens the list of
// the table for the field with the key code piTasto. Refuses (Empty, nothing configured) a
// key code above -1 outside 113 to 123. piScelto is -1 when the user picked a row: the field
// then holds its code and pcDescrizione its description. Returns the component's answer (1
// with "** INESISTENTE **" in the description: the search found nothing while "RetZeroRec"
// was 1). Errors of the set-up are ignored; an error of the list reaches the caller.
Variant PrepAiuto(const QString& psTabella, QLineEdit* pcCampo, QWidget* pcDescrizione,
                  int16_t piTasto, const Variant& pvTipo, int16_t& piScelto,
                  const QString& psCampiAgg = QString(), const Variant& pvFlag = int16_t{0},
                  const QString& psFiltro = QString());

// Decodes a code field: true (-1) when its code exists (pcDescrizione then shows its
// description). pvCampi, a field name or an array of them, comes back holding the values of
// the row. With piNoElenco or piSoloDecod -1, or an empty field, the code is only decoded;
// otherwise a missing code opens the list by itself as DecodCampo says.
Variant DecodCodice(ContestoAzienda& az, const QString& psTabella, QLineEdit* pcCampo,
                    QWidget* pcDescrizione, const Variant& pvTipo = Variant(),
                    int16_t piSoloDecod = 0, const Variant& pvFlag = int16_t{0},
                    const QString& psTesto = QString(), Variant* pvCampi = nullptr,
                    const QString& psFiltro = QString(), int16_t piNoElenco = 0,
                    int16_t piNoEventi = 0);

// Decodes an account field of kind piTipo: the code goes into its display form and is decoded
// as "Conto"; a missing one opens the list searching what the user typed.
Variant DecodConto(ContestoAzienda& az, QLineEdit* pcCampo, QWidget* pcDescrizione,
                   int16_t piSoloDecod, int16_t piTipo, Variant* pvCampi = nullptr,
                   int16_t piAiutoAmmesso = -1, const QString& psTesto = QString());

// DecodCodice and DecodConto in the program's context (AziendaPrg), for forms not handed one
// yet.
Variant DecodCodice(const QString& psTabella, QLineEdit* pcCampo, QWidget* pcDescrizione,
                    const Variant& pvTipo = Variant(), int16_t piSoloDecod = 0,
                    const Variant& pvFlag = int16_t{0}, const QString& psTesto = QString(),
                    Variant* pvCampi = nullptr, const QString& psFiltro = QString(),
                    int16_t piNoElenco = 0, int16_t piNoEventi = 0);
Variant DecodConto(QLineEdit* pcCampo, QWidget* pcDescrizione, int16_t piSoloDecod, int16_t piTipo,
                   Variant* pvCampi = nullptr, int16_t piAiutoAmmesso = -1,
                   const QString& psTesto = QString());

// An account field gets the focus: its code in the editing form, its text selected.
void FormattaConto(QLineEdit* pcCampo);

// The decoding loop: decode; when the code is missing and the settings allow
// (az.gsDecodHelpAbil not "N", piAiutoAmmesso, no message box on screen), open the list once (a
// search that finds nothing is tried with the other of F2 and F3), then decode the code
// picked. Nothing picked: the field gets back its text and the answer is false. While the list
// is open az.giStatoAiuto is 1 (0 again afterwards, also on an error).
Variant DecodCampo(ContestoAzienda& az, const QString& psTabella, QLineEdit* pcCampo,
                   QWidget* pcDescrizione, const Variant& pvTipo, int16_t piSoloDecod,
                   const Variant& pvFlag, const QString& psTesto, Variant* pvCampi,
                   const QString& psFiltro, int16_t piAiutoAmmesso, const QString& psTestoRicerca,
                   int16_t piNoEventi);

// The account kind for the columns setting of an account list, from the kind argument, the
// key code and the text typed in the field ("0": none).
QString NormValoreAiuto(const QString& psTipo, int16_t piTasto, const QString& psDigitato);
