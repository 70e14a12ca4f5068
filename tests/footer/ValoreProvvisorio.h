#pragma once
// The frame's own state (its host link, its program keys) that the frame's code still reads:
// a test sets it for a scope and gets the previous value back when the scope ends, whatever
// way the test leaves.
//
//     ValoreProvvisorio<MenuClient*> link{gMenuClient, &host};

#include <utility>

template <typename T>
class ValoreProvvisorio {
public:
    ValoreProvvisorio(T& variabile, T valore)
        : m_variabile(variabile), m_precedente(std::exchange(variabile, std::move(valore))) {}
    ~ValoreProvvisorio() { m_variabile = std::move(m_precedente); }
    ValoreProvvisorio(const ValoreProvvisorio&) = delete;
    ValoreProvvisorio& operator=(const ValoreProvvisorio&) = delete;

private:
    T& m_variabile;
    T m_precedente;
};
