#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// The sound device of the desktop, as the program's sound signal uses it. No operation raises
// or reports a failure: without a device, or with a sound it cannot play, nothing happens.
class DispositivoSuono {
public:
    virtual ~DispositivoSuono() = default;
    // The system's default beep.
    virtual void BeepPredefinito() = 0;
    // Above 0 when the system tone generator can play this frequency (the number given back is
    // the frequency it would play); 0 or less when there is no tone generator for it.
    virtual int32_t BeepConFrequenza(double frequenza) = 0;
    // A tone on the system tone generator; returns when it has ended.
    virtual void Beep(int32_t frequenza, int32_t durata) = 0;
    // A complete WAVE image from memory; returns when it has ended.
    virtual void SuonaImmagine(const QByteArray& immagine) = 0;
    // A sound file; returns at once and plays on.
    virtual void SuonaFile(const QString& file) = 0;
};

// Qt Multimedia where an audio output exists. Linux desktops have no tone generator, so every
// tone is a generated WAVE image; images and files play as WAVE sounds.
class DispositivoSuonoQt : public DispositivoSuono {
public:
    DispositivoSuonoQt();
    ~DispositivoSuonoQt() override;
    void BeepPredefinito() override;
    int32_t BeepConFrequenza(double frequenza) override;
    void Beep(int32_t frequenza, int32_t durata) override;
    void SuonaImmagine(const QByteArray& immagine) override;
    void SuonaFile(const QString& file) override;

private:
    struct Dati;
    std::unique_ptr<Dati> m_dati;
};

// The sound device the program uses: the desktop's unless another was set. ImpostaSuono
// returns the one it replaces; null restores the desktop's.
DispositivoSuono& SuonoAttivo();
std::unique_ptr<DispositivoSuono> ImpostaSuono(std::unique_ptr<DispositivoSuono> suono);
