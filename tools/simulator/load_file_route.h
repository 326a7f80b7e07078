#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvelo::simulator {

// What a collector takes from a load file to walk its route.
struct LoadedConnection {
    int matricula = 0;
    int matriculaPai = 0;
    bool virtual_ = false; // no meter of its own: read through its set
    int natureza = 0;      // 1 water, 2 water and sewer, 3 sewer; 0 unknown
    int capacidade = 0;    // meter digits; 0 when not given
    int leituraAnterior = 0;
    int consumoMedio = 0;
    QDate dataLeituraAnterior;
    bool calculaConta = true;       // the collector calculates the bill
    bool emiteConta = true;         // the collector prints it
    QList<QByteArray> segundasVias; // "yyyyMM" of the second copies it carries
    bool temAvisoDebito = false;
};

// A reading occurrence of the route and how the collector treats it.
struct LoadedOccurrence {
    int codigo = 0;
    char acesso = '0';  // '0' with reading, '2' without, '4' either
    char calculo = '0'; // '0' normal, '1' or '8' by the average, '2' or '9' by the minimum
};

struct LoadedRoute {
    int grupo = 0;
    QByteArray referencia; // "yyyyMM"
    int rota = 0;
    QDate leituraPrevista;
    QList<int> agentes;
    QList<QByteArray> logradouros; // street names
    QList<LoadedConnection> ligacoes;
    QList<LoadedOccurrence> ocorrencias;
};

// Reads a load file, checking every line's digit as a collector does;
// throws std::runtime_error when the file cannot be read or a line is wrong.
LoadedRoute readLoadFile(const QString& path);

} // namespace tarvelo::simulator
