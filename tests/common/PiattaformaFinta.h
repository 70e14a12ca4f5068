#pragma once
// Stand-ins for the platform under the window kit: a screen of a given size, a help viewer and
// a sound device that record what they are asked, and a scope that installs one of them.

#include "suite/ui/DispositivoSuono.h"
#include "suite/ui/HtmlHelp.h"
#include "suite/ui/Schermo.h"

#include <QStringList>
#include <memory>

// Installs a stand-in for the scope and puts the previous one back at its end.
template <typename Base, typename Finto>
class Installato {
public:
    using Imposta = std::unique_ptr<Base> (*)(std::unique_ptr<Base>);
    Installato(Imposta imposta, std::unique_ptr<Finto> finto)
        : m_imposta(imposta), m_finto(finto.get()), m_precedente(imposta(std::move(finto))) {}
    ~Installato() { m_imposta(std::move(m_precedente)); }
    Installato(const Installato&) = delete;
    Installato& operator=(const Installato&) = delete;
    Finto* operator->() const { return m_finto; }
    Finto& operator*() const { return *m_finto; }

private:
    Imposta m_imposta;
    Finto* m_finto;
    std::unique_ptr<Base> m_precedente;
};

// A screen of a given size in pixels, 15 twips a pixel, with an optional taskbar.
class SchermoFinto : public Schermo {
public:
    QSize dimensioni{800, 600};
    double twips = 15;
    int stato = 0;          // taskbar state
    int bordo = -1;         // taskbar edge, -1 for none
    QRect rettangoloBarra;  // in screen pixels

    SchermoFinto(int larghezza = 800, int altezza = 600) : dimensioni(larghezza, altezza) {}
    // A visible taskbar of `altezza` pixels at the bottom.
    SchermoFinto& BarraInBasso(int altezza) {
        stato = kBarraSempreSopra;
        bordo = kBordoBasso;
        rettangoloBarra = QRect(0, dimensioni.height() - altezza, dimensioni.width(), altezza);
        return *this;
    }

    QSize DimensioniPixel() const override { return dimensioni; }
    double TwipsPerPixelX() const override { return twips; }
    double TwipsPerPixelY() const override { return twips; }
    int StatoBarra() const override { return stato; }
    bool PosizioneBarra(int& b, QRect& r) const override {
        if (bordo < 0) {
            return false;
        }
        b = bordo;
        r = rettangoloBarra;
        return true;
    }
};

inline auto InstallaSchermo(int larghezza, int altezza) {
    return std::make_unique<Installato<Schermo, SchermoFinto>>(
        ImpostaSchermo, std::make_unique<SchermoFinto>(larghezza, altezza));
}

// Records each command as "comando|file|dati"; reports missing files itself when asked to.
class HtmlHelpFinto : public HtmlHelp {
public:
    QStringList comandi;
    bool segnalaMancanti = false;
    void Esegui(QWidget*, const QString& file, int comando, int32_t dati) override {
        comandi << QStringLiteral("%1|%2|%3").arg(comando).arg(file).arg(dati);
    }
    bool SegnalaFileMancante() const override { return segnalaMancanti; }
};

// Records each sound as "Beep", "Beep|f|d", "Immagine|<bytes>" or "File|name".
class SuonoFinto : public DispositivoSuono {
public:
    QStringList suoni;
    QByteArray ultimaImmagine;
    int32_t frequenzaGeneratore = 0;  // what BeepConFrequenza answers

    void BeepPredefinito() override { suoni << QStringLiteral("Beep"); }
    int32_t BeepConFrequenza(double) override { return frequenzaGeneratore; }
    void Beep(int32_t f, int32_t d) override {
        suoni << QStringLiteral("Beep|%1|%2").arg(f).arg(d);
    }
    void SuonaImmagine(const QByteArray& immagine) override {
        ultimaImmagine = immagine;
        suoni << QStringLiteral("Immagine|%1").arg(immagine.size());
    }
    void SuonaFile(const QString& file) override { suoni << QStringLiteral("File|") + file; }
};
