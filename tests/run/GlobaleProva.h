#pragma once
// A global of the frame or of the company's shared services (the host link, the program keys,
// the lookup component...) given a test's value for as long as the object lives: the value it
// had comes back when it goes, however the test ends.
//
//     GlobaleProva<MenuClient*> collegamento(gMenuClient, &host);

#include <utility>

template <typename T>
class GlobaleProva {
public:
    GlobaleProva(T& globale, T valore)
        : m_globale(globale), m_prima(std::exchange(globale, std::move(valore))) {}
    ~GlobaleProva() { m_globale = std::move(m_prima); }
    GlobaleProva(const GlobaleProva&) = delete;
    GlobaleProva& operator=(const GlobaleProva&) = delete;

private:
    T& m_globale;
    T m_prima;
};
