/*
 * Produces the sound signal, WAV tone images, the taskbar position and the screen factor over the
 * active sound device and screen. Segnale splits gsBeepCome at the first semicolon. It plays a
 * number as a tone through the device, or through a WAV image from CreaWavTono when the device has
 * no tone of its own. Anything else is played as a file. PosizionaSopraBarra builds on
 * PosBarraApplicazioni to stop above a bottom taskbar that does not hide itself.
 */
#include "frame/Windll.h"

#include "frame/StatoFrame.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/DispositivoSuono.h"
#include "suite/ui/Schermo.h"
#include "suite/values/Numeri.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCampioniAlSecondo = 11025;

// Appends v little-endian, low byte first, in `byte` bytes, as the RIFF header needs; for example,
// 36 in 4 bytes gives 0x24 0 0 0.
void ScriviNumero(QByteArray& b, uint32_t v, int byte) {
    for (int i = 0; i < byte; ++i) {
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A duration text as milliseconds within the tone's range: "" or no number gives 0.
int32_t DurataTono(const QString& testo) {
    // Rounds to whole milliseconds and clamps, so a negative number gives 0 and one above the
    // maximum gives kDurataMassimaTono.
    const double d = std::round(LeggiNumero(testo).value_or(0));
    return static_cast<int32_t>(std::clamp(d, 0.0, static_cast<double>(kDurataMassimaTono)));
}

// A frequency for the tone generator, within 32 bits.
int32_t FrequenzaIntera(double f) {
    // Clamping before the cast keeps an out-of-range double from an undefined conversion to
    // int32_t.
    return static_cast<int32_t>(std::clamp(std::round(f), -2147483648.0, 2147483647.0));
}

}  // namespace

void Segnale() {
    try {
        DispositivoSuono& suono = SuonoAttivo();
        if (UtilDbase::Vuoto(gsBeepCome, 8, 1, false)) {
            suono.BeepPredefinito();
            return;
        }
        const qsizetype pv = gsBeepCome.indexOf(u';');
        const QString a = pv >= 0 ? gsBeepCome.left(pv) : gsBeepCome;
        QString b = pv >= 0 ? gsBeepCome.mid(pv + 1) : QString();
        const std::optional<double> frequenza = LeggiNumero(a);
        // A first part that is not a number is taken as a sound file name, and any part after the
        // semicolon is then disregarded.
        if (!frequenza) {
            suono.SuonaFile(a);
            return;
        }
        if (b.isEmpty()) {
            b = QStringLiteral("20");
        }
        // A positive answer means the device can play the tone itself; otherwise the tone is built
        // as a WAV image and played from memory.
        if (suono.BeepConFrequenza(*frequenza) > 0) {
            suono.Beep(FrequenzaIntera(*frequenza), DurataTono(b));
            return;
        }
        suono.SuonaImmagine(CreaWavTono(static_cast<float>(*frequenza), DurataTono(b)));
    } catch (...) {
        // The signal only accompanies a message: whatever fails, the message goes on.
    }
}

QByteArray CreaWavTono(float frequenza, int32_t durata) {
    const int64_t d = std::clamp<int64_t>(durata, 0, kDurataMassimaTono);
    // Samples: d * 11025 / 1000, halves to the even count.
    const int64_t prodotto = d * kCampioniAlSecondo;
    // Rounds half to even. For example, 20 ms gives 220500 / 1000 = 220 remainder 500 with 220
    // even, so 220 samples; 60 ms gives 661 remainder 500 with 661 odd, so 662.
    int64_t n = prodotto / 1000;
    const int64_t resto = prodotto % 1000;
    if (resto > 500 || (resto == 500 && n % 2 != 0)) {
        ++n;
    }

    QByteArray b;
    // The header is 44 bytes, and each 8-bit mono sample adds one.
    b.reserve(static_cast<qsizetype>(44 + n));
    b.append("RIFF", 4);
    // The RIFF size counts everything after its own field: the 36 remaining header bytes plus n
    // data bytes.
    ScriviNumero(b, static_cast<uint32_t>(n + 36), 4);
    b.append("WAVEfmt ", 8);
    // A 16-byte fmt chunk follows: PCM format 1, one channel, 11025 samples a second, a byte rate
    // of 11025 (one byte per sample), a block align of 1 and 8 bits.
    ScriviNumero(b, 16, 4);
    ScriviNumero(b, 1, 2);
    ScriviNumero(b, 1, 2);
    ScriviNumero(b, kCampioniAlSecondo, 4);
    ScriviNumero(b, kCampioniAlSecondo, 4);
    ScriviNumero(b, 1, 2);
    ScriviNumero(b, 8, 2);
    b.append("data", 4);
    ScriviNumero(b, static_cast<uint32_t>(n), 4);

    // 8 * atan(1) is 2π.
    const double dueP = 8.0 * std::atan(1.0);
    const double f = static_cast<double>(frequenza);
    for (int64_t i = 0; i < n; ++i) {
        // Shifts the sine from [-1, 1] to [0, 256], so silence sits at 128. The min folds the
        // single peak value 256 into 255, the largest unsigned byte.
        const double campione = std::floor(
            (std::sin(dueP * f * static_cast<double>(i) / kCampioniAlSecondo) + 1) * 128);
        b.append(static_cast<char>(static_cast<uint8_t>(std::min(campione, 255.0))));
    }
    return b;
}

bool PosBarraApplicazioni(int16_t& bordo, int16_t& sempreSopra, int32_t& alto, int32_t& sinistra,
                          int32_t& destra, int32_t& basso) {
    const Schermo& schermo = SchermoAttivo();
    bool nascosta = false;
    // The two flags are matched as a combination, so a bar that both hides and stays on top has
    // its own case.
    switch (schermo.StatoBarra()) {
        case Schermo::kBarraNascostaAuto | Schermo::kBarraSempreSopra:
            nascosta = true;
            sempreSopra = -1;
            break;
        case Schermo::kBarraSempreSopra:
            sempreSopra = -1;
            break;
        case Schermo::kBarraNascostaAuto:
            nascosta = true;
            sempreSopra = 0;
            break;
        default:
            sempreSopra = 0;
            break;
    }
    int b = 0;
    QRect r;
    if (schermo.PosizioneBarra(b, r)) {
        bordo = static_cast<int16_t>(b);
        alto = r.top();
        sinistra = r.left();
        // A QRect's right() and bottom() are inclusive, so 1 is added to give the edge just past
        // the bar.
        destra = r.right() + 1;
        basso = r.bottom() + 1;
    } else {
        bordo = -1;
    }
    return nascosta;
}

int32_t PosizionaSopraBarra() {
    const Schermo& schermo = SchermoAttivo();
    int32_t h = static_cast<int32_t>(
        std::lround(schermo.DimensioniPixel().height() * schermo.TwipsPerPixelY()));
    int16_t bordo = -1;
    int16_t sempreSopra = 0;
    int32_t alto = 0, sinistra = 0, destra = 0, basso = 0;
    const bool nascosta = PosBarraApplicazioni(bordo, sempreSopra, alto, sinistra, destra, basso);
    if (!nascosta && bordo == Schermo::kBordoBasso) {
        // alto is in pixels and is turned into twips with the same factor as the screen height.
        h = static_cast<int32_t>(std::lround(alto * schermo.TwipsPerPixelY()));
    }
    return h;
}

double FattoreRisoluzione() {
    const QSize s = SchermoAttivo().DimensioniPixel();
    // For example, a 1280 x 1024 screen gives 1.6 and about 1.71, and the smaller, 1.6, is kept.
    const float rapportoL = static_cast<float>(s.width()) / 800.0f;
    const float rapportoA = static_cast<float>(s.height()) / 600.0f;
    const Variant minimo = UtilDbase::MinMax(
        {Variant(static_cast<double>(rapportoL)), Variant(static_cast<double>(rapportoA))});
    const double f = UtilDbase::Arrotonda(minimo, u"A", 1, -2);
    // A factor that rounds to 0, as from a screen reported with no size, is replaced by 1.
    return f == 0 ? 1.0 : f;
}
