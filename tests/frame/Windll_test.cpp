// The sound signal, the generated tone's bytes and the taskbar.
#include "frame/Windll.h"
#include "common/GlobaleProva.h"
#include "common/PiattaformaFinta.h"
#include "common/RiquadriFinti.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <stdexcept>

namespace {

QByteArray Intestazione(uint32_t n) {
    QByteArray b("RIFF");
    auto quattro = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    quattro(n + 36);
    b.append("WAVEfmt ");
    b.append("\x10\x00\x00\x00\x01\x00\x01\x00\x11\x2b\x00\x00\x11\x2b\x00\x00\x01\x00\x08\x00",
             20);
    b.append("data");
    quattro(n);
    return b;
}

QByteArray Byte(std::initializer_list<int> valori) {
    QByteArray b;
    for (int v : valori) {
        b.append(static_cast<char>(v));
    }
    return b;
}

class Segnali : public ::testing::Test {
protected:
    Installato<DispositivoSuono, SuonoFinto> suono{ImpostaSuono, std::make_unique<SuonoFinto>()};
    // The signal settings each test sets, put back when it ends.
    GlobaleProva<QString> beepCome{gsBeepCome, QString()};
    GlobaleProva<bool> suona{gbSuona, false};
};

}  // namespace

TEST(CreaWavTono, SamplesOfATone) {
    // 1000 Hz for 1 ms: 11.025 samples, 11; each floor((sin(2*pi*1000*i/11025) + 1) * 128).
    EXPECT_EQ(CreaWavTono(1000, 1),
              Intestazione(11) + Byte({128, 197, 244, 254, 225, 164, 92, 32, 1, 10, 57}));
    // 440 Hz for 2 ms: 22 samples; the seventh would be 255.72 and is held at 255.
    EXPECT_EQ(CreaWavTono(440, 2),
              Intestazione(22) + Byte({128, 159, 189, 215, 235, 249, 255, 253, 244, 227, 203,
                                       175, 144, 112, 81,  53,  30,  12,  2,   0,   5,   19}));
    // A negative frequency is the same tone upside down.
    EXPECT_EQ(CreaWavTono(-1000, 1),
              Intestazione(11) + Byte({128, 58, 11, 1, 30, 91, 163, 223, 254, 245, 198}));
}

TEST(CreaWavTono, SampleCountsAndLimits) {
    struct Caso {
        int32_t durata;
        int campioni;
    };
    // Halves go to the even count: 20 ms 220.5 -> 220, 60 ms 661.5 -> 662.
    for (const Caso c : {Caso{0, 0}, Caso{20, 220}, Caso{60, 662}, Caso{200, 2205}, Caso{-50, 0}}) {
        const QByteArray b = CreaWavTono(880, c.durata);
        EXPECT_EQ(b.size(), 44 + c.campioni) << c.durata;
        EXPECT_EQ(b.left(44), Intestazione(static_cast<uint32_t>(c.campioni))) << c.durata;
    }
    // Frequency 0: silence of the length asked.
    EXPECT_EQ(CreaWavTono(0, 2).mid(44), QByteArray(22, static_cast<char>(128)));
    // A duration whose samples would not fit in 32 bits is held at the longest tone.
    EXPECT_EQ(kDurataMassimaTono, 194783);
    EXPECT_EQ(CreaWavTono(0, INT32_MAX).size(), 44 + 2147483);
}

TEST_F(Segnali, EachSettingTakesItsRoute) {
    struct Caso {
        const char* impostazione;
        int32_t generatore;
        QString atteso;
    };
    const Caso casi[] = {
        {"", 0, "Beep"},
        {"880;200", 880, "Beep|880|200"},
        {"880", 880, "Beep|880|20"},
        {"880;200", 0, "Immagine|2249"},
        {"880", 0, "Immagine|264"},
        {"suono.wav;300", 880, "File|suono.wav"},
        {"/usr/share/sounds/avviso.wav", 0, "File|/usr/share/sounds/avviso.wav"},
        {"440,5;10", 0, "Immagine|154"},
        // Durations out of range never raise: below 0 is no sound, huge is the longest tone.
        {"1000;-30", 0, "Immagine|44"},
        {"1000;99999999999", 0, "Immagine|2147527"},
        {"1000;abc", 0, "Immagine|44"},
    };
    for (const Caso& c : casi) {
        suono->suoni.clear();
        suono->frequenzaGeneratore = c.generatore;
        gsBeepCome = c.impostazione;
        Segnale();
        EXPECT_EQ(suono->suoni, QStringList({c.atteso})) << c.impostazione;
    }
    gsBeepCome = "880;200";
    suono->frequenzaGeneratore = 0;
    Segnale();
    EXPECT_EQ(suono->ultimaImmagine, CreaWavTono(880, 200));
}

TEST_F(Segnali, AFailingDeviceNeverStopsTheMessage) {
    class Guasto : public SuonoFinto {
        void SuonaImmagine(const QByteArray&) override { throw std::runtime_error("audio"); }
        void BeepPredefinito() override { throw Errore(ErrDriver, "audio"); }
    };
    Installato<DispositivoSuono, Guasto> guasto(ImpostaSuono, std::make_unique<Guasto>());
    RiquadriRegistrati ui;
    gbSuona = true;
    gsBeepCome = "";
    EXPECT_NO_THROW(Segnale());
    gsBeepCome = "700;10";
    EXPECT_EQ(msgCom("Elaborazione terminata", "&Ok", std::nullopt, std::nullopt, std::nullopt, 80,
                     gbSuona, 600, 24.0),
              1);
    EXPECT_EQ(ui.righe, QStringList({"MSGBOX|&Ok|Elaborazione terminata"}));
}

TEST_F(Segnali, TheMessageBoxPlaysTheSignalOnlyWhenAsked) {
    RiquadriRegistrati ui;
    gsBeepCome = "";
    msgCom("Senza suono");
    EXPECT_TRUE(suono->suoni.isEmpty());
    msgCom("Con suono", "&Ok", std::nullopt, std::nullopt, std::nullopt, 80, true);
    EXPECT_EQ(suono->suoni, QStringList({"Beep"}));
}

TEST(DispositivoSuonoQt, WithOrWithoutADeviceNothingFails) {
    DispositivoSuonoQt d;
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(d.BeepPredefinito());
    EXPECT_EQ(d.BeepConFrequenza(880), 0);
    EXPECT_NO_THROW(d.SuonaImmagine(CreaWavTono(440, 50)));
    EXPECT_NO_THROW(d.SuonaImmagine(QByteArray("corto")));
    EXPECT_NO_THROW(d.SuonaFile("/percorso/che/non/esiste.wav"));
    EXPECT_NO_THROW(d.SuonaFile(QString()));
    // A 50 ms tone never holds the program for long.
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(Barra, PositionAndTheHeightAboveIt) {
    auto schermo = InstallaSchermo(1024, 768);
    int16_t bordo = 9, sopra = 9;
    int32_t alto = 0, sinistra = 0, destra = 0, basso = 0;

    // No taskbar: edge -1, the rectangle untouched, the whole screen height.
    EXPECT_FALSE(PosBarraApplicazioni(bordo, sopra, alto, sinistra, destra, basso));
    EXPECT_EQ(bordo, -1);
    EXPECT_EQ(sopra, 0);
    EXPECT_EQ(PosizionaSopraBarra(), 768 * 15);

    // A 40-pixel taskbar at the bottom: 728 x 15 twips above it.
    (*schermo)->BarraInBasso(40);
    EXPECT_FALSE(PosBarraApplicazioni(bordo, sopra, alto, sinistra, destra, basso));
    EXPECT_EQ(bordo, 3);
    EXPECT_EQ(sopra, -1);
    EXPECT_EQ(alto, 728);
    EXPECT_EQ(sinistra, 0);
    EXPECT_EQ(destra, 1024);
    EXPECT_EQ(basso, 768);
    EXPECT_EQ(PosizionaSopraBarra(), 728 * 15);

    // Hiding itself, or at the top: the whole height.
    (*schermo)->stato = Schermo::kBarraNascostaAuto | Schermo::kBarraSempreSopra;
    EXPECT_TRUE(PosBarraApplicazioni(bordo, sopra, alto, sinistra, destra, basso));
    EXPECT_EQ(sopra, -1);
    EXPECT_EQ(PosizionaSopraBarra(), 768 * 15);
    (*schermo)->stato = Schermo::kBarraNascostaAuto;
    EXPECT_TRUE(PosBarraApplicazioni(bordo, sopra, alto, sinistra, destra, basso));
    EXPECT_EQ(sopra, 0);
    (*schermo)->stato = Schermo::kBarraSempreSopra;
    (*schermo)->bordo = Schermo::kBordoAlto;
    (*schermo)->rettangoloBarra = QRect(0, 0, 1024, 40);
    EXPECT_EQ(PosizionaSopraBarra(), 768 * 15);
}

TEST(Barra, TheDesktopsTaskbarIsTheRoomOutsideTheFreeArea) {
    struct Caso {
        QRect libera;
        int bordo;
        QRect barra;
    };
    // A second screen to the right of the first: rectangles relative to its own corner.
    const QRect schermo(1920, 0, 1024, 768);
    const Caso casi[] = {
        {QRect(1920, 0, 1024, 738), Schermo::kBordoBasso, QRect(0, 738, 1024, 30)},
        {QRect(1920, 28, 1024, 740), Schermo::kBordoAlto, QRect(0, 0, 1024, 28)},
        {QRect(1968, 0, 976, 768), Schermo::kBordoSinistra, QRect(0, 0, 48, 768)},
        {QRect(1920, 0, 1000, 768), Schermo::kBordoDestra, QRect(1000, 0, 24, 768)},
    };
    for (const Caso& c : casi) {
        int bordo = -1;
        QRect r;
        EXPECT_TRUE(BarraDaAreaLibera(schermo, c.libera, bordo, r));
        EXPECT_EQ(bordo, c.bordo);
        EXPECT_EQ(r, c.barra);
    }
    int bordo = -1;
    QRect r;
    EXPECT_FALSE(BarraDaAreaLibera(schermo, schermo, bordo, r));
    EXPECT_EQ(bordo, -1);

    // The desktop here (offscreen) keeps no room: no taskbar, the whole height above it.
    SchermoQt desktop;
    EXPECT_FALSE(desktop.PosizioneBarra(bordo, r));
    EXPECT_EQ(desktop.StatoBarra(), 0);
}
