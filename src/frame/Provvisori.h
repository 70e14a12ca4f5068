#pragma once

// STAND-IN, to be removed when the lookup component joins this branch: what the frame uses of
// its window.

#include <QString>
#include <cstdint>

class QWidget;

// Stand-in of the lookup component's window: the members the frame uses.
class FinestraAiuto {
public:
    virtual ~FinestraAiuto() = default;
    virtual bool Visible() const = 0;
    virtual void SetFocus() = 0;
    virtual void ButtonComando(const QString& comando) = 0;
    virtual void HideFrm() = 0;
    virtual QWidget* ofrmAttiva() const = 0;

    double odRisVid = 1;
    bool obLockSpostaCurs = false;
    int16_t oiSpostaCurs = 0;
};
// No lookup component yet: null.
extern FinestraAiuto* gFrmAiuto;
