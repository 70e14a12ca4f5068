#pragma once

#include "suite/values/Variant.h"

#include <QStringEncoder>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

// One value held by a recordset, in 16 bytes and without a destructor: recordsets hold
// whole results in memory, so what a value costs in memory is what a row costs. Texts are
// UTF-8 bytes kept in the recordset's ArenaTesti.
struct Cella {
    enum Tipo : uint8_t { Nullo, Intero, Doppio, Valuta, Data, Flag, Testo };

    union {
        int64_t intero;
        double doppio;
        int64_t decimillesimi;
        struct {
            int32_t giorno;  // Julian day
            int32_t secondi;
        } data;
        const char* testo;
    };
    uint32_t lunghezza = 0;  // bytes of a text
    Tipo tipo = Nullo;

    Cella() : intero(0) {}
    static Cella DaIntero(int64_t v);
    static Cella DaDoppio(double v);
    static Cella DaValuta(Currency v);
    static Cella DaData(const ::Data& v);
    static Cella DaFlag(bool v);
    static Cella DaTesto(const char* utf8, uint32_t lunghezza);

    bool nulla() const { return tipo == Nullo; }
};

// Text bytes of a recordset, allocated in large blocks and freed all together.
class ArenaTesti {
public:
    ArenaTesti() = default;
    ~ArenaTesti() { Svuota(); }
    ArenaTesti(const ArenaTesti&) = delete;
    ArenaTesti& operator=(const ArenaTesti&) = delete;

    // A stable copy of the bytes.
    const char* Copia(const char* byte, size_t quanti);
    // The text as UTF-8, stored; its length in bytes goes into `lunghezza`.
    const char* Codifica(QStringView testo, uint32_t& lunghezza);
    void Svuota();

private:
    char* Riserva(size_t quanti);
    std::vector<std::unique_ptr<char[]>> m_blocchi;  // standard blocks
    std::vector<std::unique_ptr<char[]>> m_grandi;   // long texts, one each
    char* m_libero = nullptr;
    size_t m_resto = 0;
    bool m_primoPreso = false;  // the small first block was taken
    QStringEncoder m_codifica{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

// Rows of cells, allocated in large blocks and freed all together.
class BlocchiCelle {
public:
    BlocchiCelle() = default;
    ~BlocchiCelle() { Svuota(); }
    BlocchiCelle(const BlocchiCelle&) = delete;
    BlocchiCelle& operator=(const BlocchiCelle&) = delete;

    Cella* NuovaRiga(size_t celle);
    void Svuota();

private:
    std::vector<std::unique_ptr<Cella[]>> m_blocchi;  // standard blocks
    std::vector<std::unique_ptr<Cella[]>> m_grandi;
    Cella* m_libera = nullptr;
    size_t m_resto = 0;
    bool m_primoPreso = false;  // the small first block was taken
};

// A value into a cell (its texts into the arena); the value has the column's kind already.
Cella CellaDa(const Variant& valore, ArenaTesti& arena);
// The value of a cell: Null, a 32-bit whole number (a double beyond), double, Currency,
// Data, bool or text.
Variant VariantDa(const Cella& cella);
