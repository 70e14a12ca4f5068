#pragma once

#include "guidachm/ScritturaChm.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The help context id of the parameter form, which the manual selection form carries too.
inline constexpr int32_t kContestoEvasione = 35400;

// A button's caption as the user reads it: without the "&" that marks its access key ("&&"
// stands for one "&").
QString DidascaliaVisibile(QStringView didascalia);

// The same caption quoted in a help page ("&Prosegui >>>": &quot;Prosegui &gt;&gt;&gt;&quot;).
QByteArray PulsanteInGuida(QStringView didascalia);

// The demo's help file: a page for the parameter form, at which F1 opens it, and one for the
// manual selection form, reached from it, from the contents and from the index. The levels
// button is named as it reads when the form opens with the demo's settings (levels shown).
GuidaHtml GuidaDemo();
