/*
 * Turns the measures into a layout in three steps: the width, then the height, then the button
 * row. The window starts at the screen share of the width; the buttons or the unwrapped text may
 * then decide it, or the text wraps at the client width. When the height does not fit on the
 * screen, or pbSempreTxt asks for it, the text goes in a scrolling box over the height above the
 * taskbar.
 */
#include "frame/LayoutMsgCom.h"

#include <algorithm>
#include <cmath>

namespace {

// Room between the text and the buttons, and below the buttons.
constexpr int kSopraPulsanti = 290;
constexpr int kSottoPulsanti = 150;
// Room around each button when the buttons decide the width.
constexpr int kAttornoPulsante = 400;

// Rounds toward minus infinity, so negative halves go down as well.
int ParteIntera(double v) {
    return static_cast<int>(std::floor(v));
}

}  // namespace

DisposizioneMsgCom DisponiMsgCom(const MisureMsgCom& m) {
    DisposizioneMsgCom d;
    // Zero or negative button counts are laid out as one, which also keeps the gap division away
    // from zero.
    const int n = std::max(1, m.numeroPulsanti);
    const int W = m.larghezzaPulsante;

    d.larghezzaFinestra = static_cast<int>(std::lround(m.larghezzaSchermo * m.piLargForm / 100.0));
    int larghezzaClient = d.larghezzaFinestra - m.bordoOrizzontale;

    const int T = n * (W + kAttornoPulsante);
    int larghezzaEtichetta = m.larghezzaEtichetta;
    int altezzaEtichetta = m.altezzaEtichetta;
    const int L = larghezzaEtichetta + m.piLatiForm;
    // E.g. screen 15360 at 80% gives 12288; two buttons of 1200 give T=3200; label 2000+600 gives
    // L=2600; T wins, so the width is 3200 plus the border.
    if (T > L) {
        d.pulsantiDecidono = true;
        d.larghezzaFinestra = T + m.bordoOrizzontale;
    } else if (L > larghezzaClient) {
        d.etichettaACapo = true;
        larghezzaEtichetta = larghezzaClient;
        // Without a wrap measure the unwrapped height stays.
        altezzaEtichetta = m.altezzaACapo ? m.altezzaACapo(larghezzaClient) : altezzaEtichetta;
    } else {
        d.larghezzaFinestra = L + m.bordoOrizzontale;
    }
    // The width may have changed in the branches above.
    larghezzaClient = d.larghezzaFinestra - m.bordoOrizzontale;

    // The system keeps a window within the height of the screen.
    const int voluta = m.bordoVerticale + m.topEtichetta + altezzaEtichetta + kSopraPulsanti +
                       m.altezzaPulsante + kSottoPulsanti;
    d.altezzaFinestra = std::min(voluta, m.altezzaSchermo);

    int topPulsanti = 0;
    // The text box takes the space between topTesto and the buttons, which sit at the bottom; its
    // height is clamped at 0.
    if (d.altezzaFinestra < voluta || m.pbSempreTxt) {
        d.usaTesto = true;
        d.altezzaFinestra = m.altezzaSopraBarra;
        const int altezzaClient = d.altezzaFinestra - m.bordoVerticale;
        topPulsanti = altezzaClient - m.altezzaPulsante - kSopraPulsanti;
        d.testo = QRect(0, m.topTesto, larghezzaClient,
                        std::max(0, topPulsanti - m.topTesto - kSopraPulsanti));
    } else {
        topPulsanti = m.topEtichetta + altezzaEtichetta + kSopraPulsanti;
        d.altezzaFinestra = m.bordoVerticale + topPulsanti + m.altezzaPulsante + kSottoPulsanti;
        d.etichetta = QRect(ParteIntera((larghezzaClient - larghezzaEtichetta) / 2.0),
                            m.topEtichetta, larghezzaEtichetta, altezzaEtichetta);
    }

    // The gap spreads the spare client width evenly. E.g. client 5000 with two 1200 buttons gives
    // G=1300 and lefts 650 and 3150, leaving 650 on each side.
    const int G = d.pulsantiDecidono
                      ? kAttornoPulsante
                      : ParteIntera(static_cast<double>(larghezzaClient - n * W) / n);
    int sinistra = ParteIntera(G / 2.0);
    for (int k = 0; k < n; ++k) {
        d.pulsanti.emplace_back(sinistra, topPulsanti, W, m.altezzaPulsante);
        sinistra += W + G;
    }
    return d;
}
