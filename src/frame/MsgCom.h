#pragma once

#include "frame/Riquadri.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>

// The program's message box. Shows psLabel with one to three buttons (psCom1; pvCom2; pvCom3,
// only with pvCom2) and returns the 1-based number of the button pressed; a "&" in a caption
// marks its access key. 0 when a message box is already on screen: nothing is shown and the
// caller takes 0 as its cancel answer. Closing the box without a button gives the cancel
// button (Esc: button 2 of two), else the last.
//  - pvTitolo: the caption, the program's title when not given ("" gives an empty caption);
//  - piLargForm: starting and largest width driven by the text, in percent of the screen;
//  - pbSuona: play the sound signal first;
//  - piLatiForm: room around the text, both sides together, in twips;
//  - pvFontSize: the text's font size in points;
//  - piComDefault: the button that has the focus (1 when out of range);
//  - pvWidthCom: every button's width, in twips;
//  - pbSempreTxt: always show the text in the scrolling text box.
// With one or two buttons Enter presses button 1 (or the one with the focus); with two, Esc
// presses button 2. Passwords in the text are masked. The plain notice is msgCom(text).
int msgCom(const QString& psLabel, const QString& psCom1 = QStringLiteral("&Ok"),
           const std::optional<QString>& pvCom2 = std::nullopt,
           const std::optional<QString>& pvCom3 = std::nullopt,
           const std::optional<QString>& pvTitolo = std::nullopt, int16_t piLargForm = 80,
           bool pbSuona = false, int16_t piLatiForm = 600,
           std::optional<double> pvFontSize = std::nullopt, int16_t piComDefault = 1,
           std::optional<int> pvWidthCom = std::nullopt, bool pbSempreTxt = false);
int msgCom(const ArgomentiMsgCom& argomenti);

// True while a message box is on screen.
bool MsgComVisibile();

// The program's error text: psMsgAggPri & "Errore(" & number & "): " & description &
// psMsgAggDop. A missing description is the current error's (ErroreCorrente) followed by
// " - " and its source when it has one; a missing number is the current error's.
QString TestoErrore(const std::optional<Variant>& pvError, const std::optional<Variant>& pverr,
                    const QString& psMsgAggPri, const QString& psMsgAggDop);

// Shows the error text in the program's message box with one "&Ok" button. Called from a
// catch block without description and number, it reports the error being handled. Returns
// msgCom's result (1, or 0 when a message box was already on screen).
int MsgErrfrm(const std::optional<Variant>& pvError = std::nullopt,
              const std::optional<Variant>& pverr = std::nullopt,
              const QString& psMsgAggPri = QString(), const QString& psMsgAggDop = QString(),
              const std::optional<QString>& pvTitolo = std::nullopt);
