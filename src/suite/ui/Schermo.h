#pragma once

#include <QRect>
#include <QSize>
#include <memory>

// The screen as the program's scaling and message box need it: its size, the twips in a pixel
// and the taskbar. Sizes are Qt's logical pixels: Qt's own high-DPI scaling multiplies them by
// the device pixel ratio afterwards, so the program's factors never count that ratio twice.
class Schermo {
public:
    // Taskbar states, as the desktop reports them (they add up).
    static constexpr int kBarraNascostaAuto = 1;
    static constexpr int kBarraSempreSopra = 2;
    // Taskbar edges.
    static constexpr int kBordoSinistra = 0;
    static constexpr int kBordoAlto = 1;
    static constexpr int kBordoDestra = 2;
    static constexpr int kBordoBasso = 3;

    virtual ~Schermo() = default;
    // Width and height of the whole screen, in pixels.
    virtual QSize DimensioniPixel() const = 0;
    // Twips in one pixel, across and down (15 at 96 dots per inch).
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // The taskbar state (a sum of the constants above, 0 for none).
    virtual int StatoBarra() const = 0;
    // The taskbar's edge and rectangle in screen pixels; false when there is no taskbar.
    virtual bool PosizioneBarra(int& bordo, QRect& rettangolo) const = 0;
};

// The screen of the desktop: the primary screen; the area it keeps for panels is the taskbar.
class SchermoQt : public Schermo {
public:
    QSize DimensioniPixel() const override;
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;
    int StatoBarra() const override;
    bool PosizioneBarra(int& bordo, QRect& rettangolo) const override;
};

// The taskbar as the room a screen keeps outside its free area: the edge the room is at and its
// rectangle, relative to the screen's corner; false when the free area is the whole screen.
bool BarraDaAreaLibera(const QRect& schermo, const QRect& libera, int& bordo, QRect& rettangolo);

// The screen the program uses: the desktop's unless another was set (tests set one of a given
// size). ImpostaSchermo returns the one it replaces; null restores the desktop's.
Schermo& SchermoAttivo();
std::unique_ptr<Schermo> ImpostaSchermo(std::unique_ptr<Schermo> schermo);
