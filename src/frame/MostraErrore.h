#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <optional>

// Shows the program's error text (TestoErrore, frame/MsgCom.h) in the system message box with
// the exclamation icon, one OK button and the program's title. Called from a catch block
// without description and number, it reports the error being handled. Returns the box's
// answer (RispOk).
int MostraErrore(const std::optional<Variant>& pvDescrizione,
                 const std::optional<Variant>& pvNumero, const QString& psPrima,
                 const QString& psDopo);

// Hands an error report to the menu host, which shows it ("MsgBox" to "Tutti"), and unloads
// the splash window. The report is psPrefisso & "Errore(" & number & "): " & text &
// psSuffisso; a missing text is the current error's source, or its description when the source
// is empty; a missing number is the current error's. Passwords are masked. An error of the
// call to the host reaches the caller (5 when there is no host link).
void MostraErroreAvvio(const std::optional<Variant>& pvTesto,
                       const std::optional<Variant>& pvNumero, const QString& psPrefisso,
                       const QString& psSuffisso);
