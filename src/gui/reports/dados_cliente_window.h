#pragma once

#include "core/reports/customer_inquiry.h"
#include "gui/app/base_client.h"

class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace tarvelo::gui {

class OpeningComboBox;

// TfrmDadosCliente, "Dados do Cliente": finds a connection by group, route,
// sequence or number, or by a bill's barcode (a scanner typing it and Enter
// will do), and shows its set, registration, history, services, documents,
// readings and values. It only reads.
class TfrmDadosCliente : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmDadosCliente(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;

private:
    void abrirGrupos();
    void abrirRotas();
    void reiniciar();
    void pesquisar();
    void mostrarConjunto();
    void mostrarMembro();
    void mostrarDetalhes(bool visiveis);

    OpeningComboBox* m_grupo;
    OpeningComboBox* m_rota;
    QLineEdit* m_matricula;
    QLineEdit* m_sequencia;
    QLineEdit* m_codigoBarras;
    QTableWidget* m_principal;
    QTableWidget* m_membros;
    QTabWidget* m_abas;
    QTableWidget* m_dados;
    std::vector<QTableWidget*> m_detalhes; // history, services, documents, readings, values
    std::vector<QWidget*> m_paginas;
    reports::ResultadoBusca m_busca;
    std::vector<reports::MembroConjunto> m_conjunto;
    bool m_limpando = false;
};

} // namespace tarvelo::gui
