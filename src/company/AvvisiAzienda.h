#pragma once

#include <QString>
#include <functional>

// The boxes the company services show: the plain notice of the program's message box, the
// system box with the critical icon, and the error box. All of them go through one
// function, so that they follow the program's message layer (and its headless mode).

enum class TipoAvviso {
    Notizia,  // msgCom in its plain-notice form: "&Ok", width 80, no sound, sides 600
    Critico,  // system box, critical icon, the program's title
    Errore,   // MostraErrore(description, number, "", "")
};

// Shows one box and answers the 1-based button pressed (these boxes have only "&Ok").
int MostraAvviso(TipoAvviso tipo, const QString& testo, int numeroErrore = 0);

// Where the boxes go. The default writes the headless line "MSGBOX|&Ok|text" to standard
// error; tests put a recorder here.
using GestoreAvvisi = std::function<int(TipoAvviso, const QString& testo, int numeroErrore)>;
GestoreAvvisi ImpostaGestoreAvvisi(GestoreAvvisi gestore);
