/*
 * Implements the keyed collection with a linear, case-insensitive scan over the items in the order
 * they were added. Every write goes through TrovaOCrea, which reuses the first matching item or
 * appends a new one, so writing through these methods never adds a second item for a key that is
 * already there.
 */
#include "suite/values/Dravek.h"

#include "suite/values/Errore.h"

const VoceDravek* Dravek::Trova(const QString& chiave) const {
    for (const VoceDravek& v : m_voci) {
        if (v.Chiave().compare(chiave, Qt::CaseInsensitive) == 0) {
            return &v;
        }
    }
    return nullptr;
}

VoceDravek& Dravek::TrovaOCrea(const QString& chiave) {
    if (const VoceDravek* v = Trova(chiave)) {
        // The item lives in m_voci and is reached here through a non-const method, so writing to
        // it is allowed.
        return const_cast<VoceDravek&>(*v);
    }
    // emplace_back may reallocate the vector, which invalidates any item reference or pointer
    // obtained earlier.
    return m_voci.emplace_back(chiave);
}

void Dravek::Aggiungi(const QString& chiave, bool, const QString& testo) {
    TrovaOCrea(chiave).Testo(testo);
}

void Dravek::Funzione22(const QString& chiave, bool, double numero) {
    TrovaOCrea(chiave).Numero(numero);
}

void Dravek::Funzione21(const QString& chiave, bool, double& numero) const {
    const VoceDravek* v = Trova(chiave);
    // An item that was created by writing its text, amount or date, but never its number, raises 9
    // just like a missing key.
    if (!v || !v->HaNumero()) {
        throw Errore(ErrIndice, DescrizioneErrore(ErrIndice),
                     QStringLiteral("Nessun valore per la chiave \"%1\"").arg(chiave));
    }
    numero = v->Numero();
}

void Dravek::Funzione26(const QString& chiave, bool, const Data& data) {
    TrovaOCrea(chiave).Data(data);
}

void Dravek::Funzione24(const QString& chiave, bool, Currency importo) {
    TrovaOCrea(chiave).Importo(importo);
}

void Dravek::Funzione23(const QString& chiave, bool, Currency& importo) const {
    const VoceDravek* v = Trova(chiave);
    // Unlike the number read, a missing key gives 0 with no error.
    importo = v ? v->Importo() : Currency();
}

void Dravek::Funzione31(const QString& chiave, bool& esiste) const {
    esiste = Trova(chiave) != nullptr;
}
