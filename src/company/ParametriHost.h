#pragma once

#include <QString>
#include <QStringView>

#include "frame/ParametriMenu.h"

struct ContestoAzienda;

// Company-level host parameters and VAT-register checks.

// The delivery-note prefixes ("Fat.ElePrefDdt") and the sales VAT registers
// ("Ditta.EleRegIvaVen") of the company, as texts of one-character codes.
QString LeggiPrefDdtEle();
QString LeggiRegIvaVenEle();

// Whether `codice` is a one-character code of `elenco` (without regard to case); an empty code
// passes when `vuotoAmmesso`. The code is trimmed in the caller's variable.
bool InElencoCodici(const QString& elenco, QString& codice, bool vuotoAmmesso);

// Whether `codice` is one of the company's sales VAT registers (see InElencoCodici).
bool ControllaRegIvaEle(QString& codice, bool vuotoAmmesso);

// Whether the VAT register (year, register type, prefix) of table LibriIva records
// margin-scheme sales ("S" in RegimeMargine, any case); a missing row answers false.
bool LeggiRegimeMargine(const ContestoAzienda& az, int16_t anno, const QString& tipoReg,
                        const QString& pref);

class QLineEdit;
// Colours the field by ControllaRegIvaEle (an empty field passes): the error colour when its
// text is not a sales VAT register, else the window colour.
void ColoraRegIvaEle(QLineEdit* campo);
