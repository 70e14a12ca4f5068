#pragma once

#include "suite/Variant.h"

#include <QString>
#include <QStringView>

// Host parameters, personal settings and INI keys, read by every subsystem. The host is asked
// through `gMenuClient`; without a host link every read raises 5. Failures reach the caller.

// The host parameter of that name, as the host returns it.
Variant LeggiParametroMenu(const QString& nome);

// The personal setting "Personal." + section + ".§" + key, or `predefinito` when the host
// does not hold it (it answers the marker "§ç~$!^", in any case). An empty value is a value.
Variant LeggiPersonal(const QString& sezione, const QString& chiave, const Variant& predefinito);

// The key of the program's INI files (the database INI first, then the main INI) into
// `valore`, the default when absent; the result is the count of characters read as text, "0"
// when nothing was read.
QString LeggiIni(QStringView sezione, QStringView chiave, const QString& predefinito,
                 QString& valore);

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
bool LeggiRegimeMargine(int16_t anno, const QString& tipoReg, const QString& pref);

class QLineEdit;
// Colours the field by ControllaRegIvaEle (an empty field passes): the error colour when its
// text is not a sales VAT register, else the window colour.
void ColoraRegIvaEle(QLineEdit* campo);
