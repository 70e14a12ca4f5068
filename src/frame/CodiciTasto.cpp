/*
 * Translates a Qt key event into the desktop virtual-key number the forms' key handlers compare
 * against, or 0 when the key has none. Keypad keys are resolved first, so keypad digits and
 * operators get their own codes, while the same keys on the main keyboard fall through to the
 * letter, digit and punctuation mappings. Modifiers other than the keypad flag never change the
 * result.
 */
#include "frame/CodiciTasto.h"

#include <QKeyEvent>

int CodiceTasto(const QKeyEvent* evento) {
    // A null event gives 0, the same as an unmapped key, so callers need no separate check.
    if (!evento) {
        return 0;
    }
    const int k = evento->key();
    // A keypad 5 arrives as Qt::Key_5 with this flag set; without the flag it would map like the
    // main keyboard's 5.
    const bool tastierino = evento->modifiers() & Qt::KeypadModifier;
    if (tastierino) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) {
            // Keypad digits form a block from 96: keypad 7 gives 96 + 7 = 103.
            return 96 + (k - Qt::Key_0);
        }
        switch (k) {
            case Qt::Key_Asterisk:
                return 106;
            case Qt::Key_Plus:
                return 107;
            case Qt::Key_Minus:
                return 109;
            case Qt::Key_Period:
            // A keypad decimal key gives kTastoDecimale whether it produces a period or a comma.
            case Qt::Key_Comma:
                return kTastoDecimale;
            case Qt::Key_Slash:
                return 111;
            // A keypad key not listed here, such as Enter, goes on to the general mappings below.
            default:
                break;
        }
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) {
        // Qt's F-keys are consecutive, so F1 gives 112, F5 gives 116 (kTastoF5) and F24 gives 135.
        return 112 + (k - Qt::Key_F1);
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
        // Qt's codes for A–Z and 0–9 equal their capital ASCII codes, so they pass unchanged; a
        // lower-case letter still gives the capital's code.
        return k;
    }
    switch (k) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Shift+Tab arrives as Backtab, so it still reports the Tab key.
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kTastoInvio;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_Escape:
            return kTastoEsc;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return kTastoPagSu;
        case Qt::Key_PageDown:
            return kTastoPagGiu;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        // Punctuation of the main keyboard: the desktop's codes, "\" the comparison key.
        case Qt::Key_Backslash:
            return kTastoBarra;
        case Qt::Key_Semicolon:
            return 186;
        case Qt::Key_Equal:
        // The main keyboard's plus shares Equal's code; a keypad plus already returned 107 above.
        case Qt::Key_Plus:
            return 187;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Minus:
            return 189;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Slash:
            return 191;
        case Qt::Key_QuoteLeft:
            return 192;
        case Qt::Key_BracketLeft:
            return 219;
        case Qt::Key_BracketRight:
            return 221;
        case Qt::Key_Apostrophe:
            return 222;
        default:
            return 0;
    }
}
