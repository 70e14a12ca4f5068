#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

// The measures the message box lays itself out from, all in twips.
struct MisureMsgCom {
    int larghezzaSchermo = 0;
    int altezzaSchermo = 0;
    int altezzaSopraBarra = 0;  // the height above the taskbar
    int bordoOrizzontale = 0;   // window size minus client size
    int bordoVerticale = 0;
    int larghezzaPulsante = 0;  // W: every button's width
    int altezzaPulsante = 0;
    int topEtichetta = 0;
    int topTesto = 0;
    int numeroPulsanti = 1;
    int16_t piLargForm = 80;
    int16_t piLatiForm = 600;
    bool pbSempreTxt = false;
    // The label's size with its text on unwrapped lines, and its height wrapped at a width.
    int larghezzaEtichetta = 0;
    int altezzaEtichetta = 0;
    std::function<int(int larghezza)> altezzaACapo;
};

// Where everything goes, in twips; rectangles are in client coordinates.
struct DisposizioneMsgCom {
    int larghezzaFinestra = 0;
    int altezzaFinestra = 0;
    bool pulsantiDecidono = false;  // the buttons chose the width
    bool etichettaACapo = false;    // the text wraps within the client width
    bool usaTesto = false;          // the scrolling text box shows the text
    QRect etichetta;
    QRect testo;
    std::vector<QRect> pulsanti;
};

// Lays the message box out: the width from the screen share, the buttons or the text, the
// height from the text, the text box when the text does not fit on the screen.
DisposizioneMsgCom DisponiMsgCom(const MisureMsgCom& m);
