#pragma once

#include "suite/db/GestRecordset.h"
#include "suite/ui/TeskAiuto.h"

#include <QMap>
#include <QPointer>
#include <memory>

class frmAiuto;

// The lookup window of the desktop component: the list dialog, loaded on first use.
class FinestraAiutoDecod : public FinestraAiuto {
public:
    FinestraAiutoDecod();
    ~FinestraAiutoDecod() override;

    bool Visible() const override;
    void SetFocus() override;
    void ButtonComando(const QString& comando) override;
    void HideFrm() override;
    QWidget* ofrmAttiva() const override;

    // The dialog, with its font at the window's resolution factor.
    frmAiuto& Dialogo();

private:
    // Owned; left alone when the application is already gone at the end of the process.
    QPointer<frmAiuto> m_dialogo;
    double m_puntiBase = 0;
};

// The desktop component: lists, decodes and reads over the company database given at
// Inizializza, for the lookups of its catalogue.
class TeskAiutoDecod : public TeskAiuto {
public:
    explicit TeskAiutoDecod(CatalogoAiuti catalogo);
    ~TeskAiutoDecod() override;

    void Inizializza(QWidget*& principale, MenuClient* menu, OggettoComune*& comune,
                     GestConnessione* conn, const QString& nomeDb, int32_t colFinestra,
                     int32_t colErrore, const QString& modo, const QString& formatoData) override;
    ParametriAiuto& ParametriElenco() override { return m_elenco; }
    ParametriAiuto& ParametriRicerca() override { return m_ricerca; }
    Variant MostraAiuto(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                        int16_t tasto, QWidget* finestraAttiva, const Variant& tipo,
                        int16_t& piScelto, const Variant& flag, const QString& colonne,
                        const QString& filtro) override;
    Variant Decodifica(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                       const Variant& tipo, int16_t soloDecod, const QString& testo,
                       const Variant& flag, Variant& campi, const QString& filtro) override;
    Variant ApriElenco(const QString& tabella, Variant& codice, QString& descrizione,
                       const Variant& tipo, int numero, int16_t flag, int16_t modo,
                       const QString& testo, int16_t flag2, Variant& campi,
                       const QString& filtro) override;
    Variant Esegui(const QString& moneta, const Data& data, double& cambio,
                   Data& dataCambio) override;
    FinestraAiuto& FormAiuto() override { return m_finestra; }
    TeskAiutoEventi& Eventi() override { return m_eventi; }
    void ImpostaValore(const QString& nome, int16_t tipo, const Variant& valore) override;

private:
    struct Lettura {
        bool trovato = false;
        QString descrizione;
        Variant campi;
    };

    const DefinizioneAiuto& Definizione(const QString& nome) const;
    GestConnessione& Conn() const;
    QStringList CampiTabella(const QString& tabella) const;
    // The row with a code: its description and the values of the fields asked for.
    Lettura LeggiCodice(const DefinizioneAiuto& def, const QString& codice, const Variant& campi,
                        const QString& filtro, const Variant& tipo);
    std::vector<QStringList> LeggiRighe(const QString& sql, const QStringList& colonne);
    Variant Valore(const QString& nome) const;

    CatalogoAiuti m_catalogo;
    GestConnessione* m_conn = nullptr;
    QString m_nomeDb;
    int32_t m_colErrore = 0xFF;
    ParametriAiuto m_elenco;
    ParametriAiuto m_ricerca;
    TeskAiutoEventi m_eventi;
    FinestraAiutoDecod m_finestra;
    QMap<QString, Variant> m_valori;  // ImpostaValore, by lower-case name
    GestRecordset m_rs;
};
