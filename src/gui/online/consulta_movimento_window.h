#pragma once

#include "core/online/movement_inquiry.h"
#include "gui/app/base_client.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTableWidget;

namespace tarvelo::data {
class Database;
}

namespace tarvelo::gui {

class OpeningComboBox;

// TfrmConsultaMovimento, "Consulta Dados do Movimento On-line": for one
// reference, group and route of the field-movement database, what was
// loaded for each connection and what came back, and for the returned
// connection at hand its bill lines, services, cadastral changes and
// photos. It reads through a connection of its own and writes nothing but
// the photos' temporary files, which it removes when it closes.
class TfrmConsultaMovimento : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmConsultaMovimento(Workstation& workstation, QWidget* parent = nullptr);
    ~TfrmConsultaMovimento() override;

    QComboBox* references() const { return m_referencia; }
    QLineEdit* connectionNumber() const { return m_matricula; }
    QComboBox* streets() const { return m_logradouro; }
    QLabel* loadedCount() const { return m_totalCarga; }
    QLabel* returnedCount() const { return m_totalRetorno; }
    QTableWidget* returnedGrid() const { return m_retorno; }
    QListWidget* photos() const { return m_fotos; }
    QLabel* picture() const { return m_imagem; }
    QTabWidget* pages() const { return m_paginas; }
    void pesquisar();

protected:
    bool Prepara() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void abrirGrupos();
    void abrirRotas();
    void fechar();
    void fecharDetalhes();
    void mostrarDetalhes();
    void mostrarServicosFaturados();
    void mostrarFoto();
    void apagarFotoAnterior();
    void apagarFotos();
    QString pastaFotos();
    data::Database& db() { return *m_db; }

    std::unique_ptr<data::Database> m_db;
    QComboBox* m_referencia;
    OpeningComboBox* m_grupo;
    OpeningComboBox* m_rota;
    QLineEdit* m_matricula;
    QComboBox* m_logradouro;
    QLineEdit* m_numeroImovel;
    QLabel* m_totalCarga;
    QLabel* m_totalRetorno;
    QTabWidget* m_paginas;
    QTableWidget* m_carga;
    QTableWidget* m_retorno;
    QLabel* m_cliente;
    QTableWidget* m_fatura;
    QTableWidget* m_servicosFaturados;
    QTableWidget* m_alteracoes;
    QTableWidget* m_servicosSolicitados;
    QListWidget* m_fotos;
    QLabel* m_imagem;
    online::TabelaMovimento m_dadosRetorno;
    online::TabelaMovimento m_dadosFatura;
    QList<online::FotoMovimento> m_listaFotos;
    QString m_arquivoFoto; // the temporary file of the photo shown
};

} // namespace tarvelo::gui
