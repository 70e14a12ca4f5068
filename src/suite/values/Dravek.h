#pragma once

#include "suite/values/Currency.h"
#include "suite/values/Variant.h"

#include <QString>
#include <vector>

// One item of a `Dravek`: a text, a number, an amount and a date under a text key.
class VoceDravek {
public:
    explicit VoceDravek(QString chiave) : m_chiave(std::move(chiave)) {}

    const QString& Chiave() const { return m_chiave; }
    const QString& Testo() const { return m_testo; }
    void Testo(const QString& testo) { m_testo = testo; }
    double Numero() const { return m_numero; }
    void Numero(double numero) {
        m_numero = numero;
        m_haNumero = true;
    }
    // Whether a number was ever written.
    bool HaNumero() const { return m_haNumero; }
    Currency Importo() const { return m_importo; }
    void Importo(Currency importo) { m_importo = importo; }
    // The date, Empty when it was never written.
    const Variant& Data() const { return m_data; }
    void Data(const ::Data& data) { m_data = Variant(data); }

private:
    QString m_chiave;
    QString m_testo;
    double m_numero = 0;
    bool m_haNumero = false;
    Currency m_importo;
    Variant m_data;
};

// The suite's keyed collection of value vectors (exchange rates of a run, footer internals).
// Keys are codes and compare without regard to case ("usd" finds the item "USD"); the items
// keep the order in which they were first added. The flag that every caller passes as True
// has no effect here.
class Dravek {
public:
    void Svuota() { m_voci.clear(); }
    // Adds an item with that key and text; an item with the key already there keeps its
    // values and takes the new text.
    void Aggiungi(const QString& chiave, bool flag, const QString& testo);

    // The number of the item: written (a missing item is created) and read. Reading the
    // number of a missing item, or of one whose number was never written, raises 9: a
    // currency whose rate nobody entered must not convert at a rate of 0.
    void Funzione22(const QString& chiave, bool flag, double numero);
    void Funzione21(const QString& chiave, bool flag, double& numero) const;
    // The date of the item (a missing item is created).
    void Funzione26(const QString& chiave, bool flag, const Data& data);
    // The amount of the item: written (a missing item is created) and read (0 for a key
    // that was never written).
    void Funzione24(const QString& chiave, bool flag, Currency importo);
    void Funzione23(const QString& chiave, bool flag, Currency& importo) const;
    // Whether an item with that key exists.
    void Funzione31(const QString& chiave, bool& esiste) const;

    // Every item, in the collection's order, for loops that read or write them.
    std::vector<VoceDravek>& Voci() { return m_voci; }
    const std::vector<VoceDravek>& Voci() const { return m_voci; }

private:
    const VoceDravek* Trova(const QString& chiave) const;
    VoceDravek& TrovaOCrea(const QString& chiave);

    std::vector<VoceDravek> m_voci;
};
