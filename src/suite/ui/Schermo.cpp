/*
 * Supplies screen measures through the Schermo interface: SchermoAttivo returns one process-wide
 * instance, creating a SchermoQt on first use, and ImpostaSchermo swaps another in. SchermoQt
 * reads Qt's primary screen and derives the taskbar from the gap between the screen geometry and
 * its available area.
 */
#include "suite/ui/Schermo.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

std::unique_ptr<Schermo>& SchermoImpostato() {
    static std::unique_ptr<Schermo> schermo;
    return schermo;
}

QScreen* SchermoPrimario() {
    // Without a QGuiApplication there is no screen, and the callers fall back to 800x600 pixels
    // and 15 twips per pixel.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

double TwipsPerPixel(double puntiPerPollice) {
    // 1440 twips per inch: 96 dpi gives 15, 120 dpi gives 12, and a dpi of zero or less gives 15.
    return puntiPerPollice > 0 ? 1440.0 / puntiPerPollice : 15.0;
}

}  // namespace

QSize SchermoQt::DimensioniPixel() const {
    const QScreen* s = SchermoPrimario();
    return s ? s->geometry().size() : QSize(800, 600);
}

double SchermoQt::TwipsPerPixelX() const {
    const QScreen* s = SchermoPrimario();
    return s ? TwipsPerPixel(s->logicalDotsPerInchX()) : 15.0;
}

double SchermoQt::TwipsPerPixelY() const {
    const QScreen* s = SchermoPrimario();
    return s ? TwipsPerPixel(s->logicalDotsPerInchY()) : 15.0;
}

int SchermoQt::StatoBarra() const {
    int bordo = -1;
    QRect r;
    // A panel that keeps room for itself stays above the windows; nothing says it hides.
    return PosizioneBarra(bordo, r) ? kBarraSempreSopra : 0;
}

bool SchermoQt::PosizioneBarra(int& bordo, QRect& rettangolo) const {
    const QScreen* s = SchermoPrimario();
    return s && BarraDaAreaLibera(s->geometry(), s->availableGeometry(), bordo, rettangolo);
}

bool BarraDaAreaLibera(const QRect& g, const QRect& a, int& bordo, QRect& rettangolo) {
    // Edges are tested bottom, top, left, right and the first gap wins: a 1920x1080 screen at 0,0
    // whose free area ends at y 1039 gives the bottom edge and 0,1040 to 1919,1079.
    if (a.bottom() < g.bottom()) {
        bordo = Schermo::kBordoBasso;
        rettangolo = QRect(QPoint(g.left(), a.bottom() + 1), g.bottomRight());
    } else if (a.top() > g.top()) {
        bordo = Schermo::kBordoAlto;
        rettangolo = QRect(g.topLeft(), QPoint(g.right(), a.top() - 1));
    } else if (a.left() > g.left()) {
        bordo = Schermo::kBordoSinistra;
        rettangolo = QRect(g.topLeft(), QPoint(a.left() - 1, g.bottom()));
    } else if (a.right() < g.right()) {
        bordo = Schermo::kBordoDestra;
        rettangolo = QRect(QPoint(a.right() + 1, g.top()), g.bottomRight());
    } else {
        return false;
    }
    // Moved to the screen's own corner, so a screen placed at x 1920 still reports x from 0.
    rettangolo.translate(-g.topLeft());
    return true;
}

Schermo& SchermoAttivo() {
    auto& impostato = SchermoImpostato();
    if (!impostato) {
        impostato = std::make_unique<SchermoQt>();
    }
    return *impostato;
}

std::unique_ptr<Schermo> ImpostaSchermo(std::unique_ptr<Schermo> schermo) {
    auto& impostato = SchermoImpostato();
    // The previous instance is returned, possibly null; setting null makes the next SchermoAttivo
    // build a fresh SchermoQt.
    std::swap(impostato, schermo);
    return schermo;
}
