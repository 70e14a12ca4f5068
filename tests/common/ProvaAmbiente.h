#pragma once

#include "common/DbProva.h"

#include <optional>
#include <type_traits>

// Where a fixture's setting lives: `a`, or `db` when the setting is the database alone (the
// name the tests on a bare database use).
template <class Ambiente>
struct SedeAmbiente {
    std::optional<Ambiente> a;
    std::optional<Ambiente>& Sede() { return a; }
};
template <>
struct SedeAmbiente<DbProva> {
    std::optional<DbProva> db;
    std::optional<DbProva>& Sede() { return db; }
};

// A test once per engine (see ProvaMotore) on a setting of its own, ready when the body
// starts: built on the test's engine by Crea, then completed by the fixture's Prepara. What
// the fixtures differ by is the setting's type, how it is built when the engine alone does
// not say, and what they add to it:
//
//     class Listini : public ProvaAmbiente<AmbienteArticoli> {
//     protected:
//         void Prepara() override { a->db.Inserisci("Listini", "Listino | Moneta\n L1 | Euro"); }
//     };
//     class Voci : public ProvaAmbiente<DbProva> {
//     protected:
//         void Crea() override { db.emplace(Opzioni({"LockGest"})); }
//     };
//
// The setting goes with the fixture, after the fixture's own members (recordsets, engines)
// that may still stand on its database; a fixture's TearDown gives back what it changed.
template <class Ambiente>
class ProvaAmbiente : public ProvaMotore, protected SedeAmbiente<Ambiente> {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        if (Finita()) {
            return;
        }
        Crea();
        Prepara();
    }
    // A database with every table, or the setting on the test's engine.
    virtual void Crea() {
        if constexpr (std::is_same_v<Ambiente, DbProva>) {
            this->Sede().emplace(Opzioni());
        } else {
            this->Sede().emplace(GetParam());
        }
    }
    // What the fixture adds to the setting.
    virtual void Prepara() {}
};
