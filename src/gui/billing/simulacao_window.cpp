/*
 * Simulates a bill from values typed on one tab and shows the figures on a second one. Prepara
 * fills the group and discount lists from the database; calcular then gathers the fields as text,
 * has core validate them and passes the accepted parameters on to the simulation. mostrar writes
 * the result and reveals its tab, which is hidden again as soon as an input changes, so visible
 * figures belong to the inputs beside them. The billing rules themselves are in core; the window
 * only moves values in and out.
 */
#include "simulacao_window.h"

#include "core/billing/number_format.h"
#include "core/billing/simulation.h"
#include "core/data/database_error.h"
#include "core/data/list_items.h"
#include "gui/app/workstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {

// Creates a field of at most nine characters. It accepts any text, because checking is left to
// ValidarSimulacao, which can say which field is wrong.
QLineEdit* numero(const QString& nome, const QString& inicial, QWidget* parent)
{
    auto* edit = new QLineEdit(inicial, parent);
    edit->setObjectName(nome);
    edit->setMaxLength(9);
    return edit;
}

} // namespace

// Builds both pages, the keyboard order and the signals. The database is not touched until
// Prepara, so the group and discount lists are still empty when this ends.
TfrmSimulacao::TfrmSimulacao(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmSimulacao"), parent)
    , m_paginas(new QTabWidget(this))
{
    setCaptionPanelTop(QStringLiteral("Simular Fatura"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    m_paginas->setObjectName(QStringLiteral("pgcSimulacao"));

    auto* pesquisar = new QWidget(m_paginas);
    m_grupo = new QComboBox(pesquisar);
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_dias = numero(QStringLiteral("EdDiasConsumo"), QStringLiteral("30"), pesquisar);
    m_volume = numero(QStringLiteral("EdVolume"), QString(), pesquisar);
    // Position c here names m_economias[c], the same array that the form rows and campo() index
    // with billing::kResidencial and its companions. The order must follow those constants, or a
    // name would land on another category's field. The loop runs to the array's size, so a further
    // category needs a further name here.
    const char* const nomesEconomia[] = {"EdEcoRes", "EdEcoCom", "EdEcoInd",
                                         "EdEcoPub", "EdEcoSoc", "EdEcoEA"};
    for (std::size_t c = 0; c < m_economias.size(); ++c)
        m_economias[c] = numero(QString::fromLatin1(nomesEconomia[c]), QStringLiteral("0"), pesquisar);
    m_grandeConsumidor = new QCheckBox(QStringLiteral("Grande Consumidor"), pesquisar);
    m_grandeConsumidor->setObjectName(QStringLiteral("ckbGrandeConsumidor"));
    m_dataLeitura = new QLineEdit(pesquisar);
    m_dataLeitura->setObjectName(QStringLiteral("meDataLeitura"));
    // In a Qt mask "0" is an optional digit and "9" a required one, and the slashes are fixed. A
    // cleared field therefore still reads "//", not an empty text.
    m_dataLeitura->setInputMask(QStringLiteral("00/00/9999;_"));
    m_dataLeitura->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_bloqueada = new QCheckBox(QStringLiteral("Conta Bloqueada"), pesquisar);
    m_bloqueada->setObjectName(QStringLiteral("ckbBloqueada"));
    m_bloqueioAnterior = numero(QStringLiteral("EdBloqAnt"), QStringLiteral("0"), pesquisar);
    m_bloqueioAtual = numero(QStringLiteral("EdBloqAtual"), QStringLiteral("0"), pesquisar);
    // The two day counts open only while "Conta Bloqueada" is ticked; the toggled handler below
    // switches them.
    m_bloqueioAnterior->setEnabled(false);
    m_bloqueioAtual->setEnabled(false);
    m_ligacao = new QComboBox(pesquisar);
    m_ligacao->setObjectName(QStringLiteral("cmbLigacao"));
    // Each item is a code, the separator and a label. calcular gets the code back from the item's
    // text, so the separator must be the one CodigoDoItem expects.
    m_ligacao->addItems({QStringLiteral("1") + data::kSeparadorItem + QStringLiteral("Água"),
                         QStringLiteral("2") + data::kSeparadorItem + QStringLiteral("Água e Esgoto"),
                         QStringLiteral("3") + data::kSeparadorItem + QStringLiteral("Esgoto")});
    // Position 1 is the second item, code "2", water and sewage.
    m_ligacao->setCurrentIndex(1);
    m_desconto = new QComboBox(pesquisar);
    m_desconto->setObjectName(QStringLiteral("cmbDesconto"));
    m_calcular = new QPushButton(QStringLiteral("&Calcular"), pesquisar);
    m_calcular->setObjectName(QStringLiteral("btnCalcular"));

    auto* esquerda = new QFormLayout;
    esquerda->addRow(QStringLiteral("Grupo:"), m_grupo);
    esquerda->addRow(QStringLiteral("Dias Consumo:"), m_dias);
    esquerda->addRow(QStringLiteral("Volume Medido:"), m_volume);
    esquerda->addRow(QStringLiteral("Data Leitura:"), m_dataLeitura);
    esquerda->addRow(QStringLiteral("Ligação:"), m_ligacao);
    esquerda->addRow(QStringLiteral("Sita:"), m_desconto);
    esquerda->addRow(m_bloqueada);
    esquerda->addRow(QStringLiteral("Dias Bloq Tarifa Ant:"), m_bloqueioAnterior);
    esquerda->addRow(QStringLiteral("Dias Bloq Tarifa Atua:"), m_bloqueioAtual);
    auto* direita = new QFormLayout;
    direita->addRow(QStringLiteral("Residencial:"), m_economias[billing::kResidencial]);
    direita->addRow(QStringLiteral("Industrial:"), m_economias[billing::kIndustrial]);
    direita->addRow(QStringLiteral("Social:"), m_economias[billing::kSocial]);
    direita->addRow(QStringLiteral("Comercial:"), m_economias[billing::kComercial]);
    direita->addRow(QStringLiteral("Pública:"), m_economias[billing::kPublica]);
    direita->addRow(QStringLiteral("E.A.:"), m_economias[billing::kEntidadeAssistencial]);
    direita->addRow(m_grandeConsumidor);
    auto* grade = new QGridLayout(pesquisar);
    grade->addLayout(esquerda, 0, 0);
    grade->addLayout(direita, 0, 1);
    grade->addWidget(m_calcular, 1, 1, Qt::AlignRight);
    // The keyboard goes down the left column, then down the right one.
    QWidget* const ordem[] = {m_grupo,
                              m_dias,
                              m_volume,
                              m_dataLeitura,
                              m_ligacao,
                              m_desconto,
                              m_bloqueada,
                              m_bloqueioAnterior,
                              m_bloqueioAtual,
                              m_economias[billing::kResidencial],
                              m_economias[billing::kIndustrial],
                              m_economias[billing::kSocial],
                              m_economias[billing::kComercial],
                              m_economias[billing::kPublica],
                              m_economias[billing::kEntidadeAssistencial],
                              m_grandeConsumidor,
                              m_calcular};
    // Starts at 1 because each step links a widget to the one before it: i = 1 puts m_dias after
    // m_grupo. The 17 widgets make 16 links.
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    auto* resultado = new QWidget(m_paginas);
    // Eight rows by five columns, the same bounds as the heading loops below and the filling loop
    // in mostrar. They have to change together with the label arrays in billing.
    m_resultado = new QTableWidget(8, 5, resultado);
    m_resultado->setObjectName(QStringLiteral("grdResultado"));
    m_resultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultado->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int l = 0; l < 8; ++l)
        m_resultado->setVerticalHeaderItem(l,
                                           new QTableWidgetItem(billing::kLinhasSimulacao[std::size_t(l)]));
    for (int c = 0; c < 5; ++c)
        m_resultado->setHorizontalHeaderItem(
            c, new QTableWidgetItem(billing::kColunasSimulacao[std::size_t(c)]));
    m_reducao = new QLabel(resultado);
    m_reducao->setObjectName(QStringLiteral("lblReducao"));
    m_valorTotal = new QLabel(resultado);
    m_valorTotal->setObjectName(QStringLiteral("lblValorTotal"));
    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral("Redução:"), m_reducao);
    totais->addRow(QStringLiteral("Valor Total:"), m_valorTotal);
    auto* colunaResultado = new QVBoxLayout(resultado);
    colunaResultado->addWidget(m_resultado);
    colunaResultado->addLayout(totais);

    m_paginas->addTab(pesquisar, QStringLiteral("Pesquisar"));
    m_paginas->addTab(resultado, QStringLiteral("Resultado"));
    // The result page is addressed as index 1 throughout this class, so it must stay the second
    // tab added. It stays hidden until there is a result.
    m_paginas->setTabVisible(1, false);
    clientLayout()->addWidget(m_paginas);
    resize(720, 460);

    // Anything typed or chosen makes the last result stale.
    for (QLineEdit* edit : {m_dias, m_volume, m_dataLeitura, m_bloqueioAnterior, m_bloqueioAtual})
        connect(edit, &QLineEdit::textEdited, this, &TfrmSimulacao::ocultarResultado);
    for (QLineEdit* edit : m_economias)
        connect(edit, &QLineEdit::textEdited, this, &TfrmSimulacao::ocultarResultado);
    // Unlike textEdited, this signal also fires when code changes the selection, so filling the
    // lists in Prepara triggers it too; the result tab is still hidden then and nothing changes.
    for (QComboBox* combo : {m_grupo, m_ligacao, m_desconto})
        connect(combo, &QComboBox::currentIndexChanged, this, &TfrmSimulacao::ocultarResultado);
    connect(m_grandeConsumidor, &QCheckBox::toggled, this, &TfrmSimulacao::ocultarResultado);
    // Both counts return to 0 whichever way the box is toggled. calcular reads the fields even
    // when they are disabled, so a count of 5 left behind after unticking would still enter the
    // simulation. setText does not emit textEdited, hence the direct call to hide the result.
    connect(m_bloqueada, &QCheckBox::toggled, this, [this](bool bloqueada) {
        ocultarResultado();
        for (QLineEdit* edit : {m_bloqueioAnterior, m_bloqueioAtual}) {
            edit->setText(QStringLiteral("0"));
            edit->setEnabled(bloqueada);
        }
    });
    connect(m_calcular, &QPushButton::clicked, this, &TfrmSimulacao::calcular);
}

// Loads both lists before the base class prepares the window. If either query fails, the error is
// shown and false is returned without reaching the base's Prepara.
bool TfrmSimulacao::Prepara()
{
    try {
        // The number is stored twice: as the text shown and as the item's data, which calcular
        // reads back as an integer.
        for (int grupo : billing::GruposComRoteiros(workstation().db()))
            m_grupo->addItem(QString::number(grupo), grupo);
        for (int codigo : billing::CodigosDeDesconto(workstation().db()))
            m_desconto->addItem(QString::number(codigo), codigo);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao Simular a Fatura."), e);
        return false;
    }
    // Adding the first item to an empty combo box selects it, so the selection is cleared to leave
    // no group chosen by default.
    m_grupo->setCurrentIndex(-1);
    // The discount does start on its first code; with no codes the index is -1 and calcular leaves
    // the discount unset.
    m_desconto->setCurrentIndex(m_desconto->count() > 0 ? 0 : -1);
    return TfrmBaseClient::Prepara();
}

// Only hides the tab. The old figures stay in the table, where resultado() can still read them,
// until the next mostrar overwrites them.
void TfrmSimulacao::ocultarResultado()
{
    m_paginas->setTabVisible(1, false);
}

// True only when the result tab is both available and in front; going back to the input tab makes
// it false although the result still stands.
bool TfrmSimulacao::resultadoVisivel() const
{
    return m_paginas->isTabVisible(1) && m_paginas->currentIndex() == 1;
}

// Finds the widget for the field named in a validation error, so that calcular can put the cursor
// there. The switch has no default, which lets a compiler warn when a new enumerator lacks a case;
// a value outside the cases gives nullptr.
QWidget* TfrmSimulacao::campo(billing::CampoSimulacao campo) const
{
    using C = billing::CampoSimulacao;
    switch (campo) {
    case C::Grupo:
        return m_grupo;
    case C::DiasConsumo:
        return m_dias;
    case C::Volume:
        return m_volume;
    case C::EconomiaRes:
        return m_economias[billing::kResidencial];
    case C::EconomiaCom:
        return m_economias[billing::kComercial];
    case C::EconomiaInd:
        return m_economias[billing::kIndustrial];
    case C::EconomiaPub:
        return m_economias[billing::kPublica];
    case C::EconomiaSoc:
        return m_economias[billing::kSocial];
    case C::EconomiaEa:
        return m_economias[billing::kEntidadeAssistencial];
    case C::BloqueioAnterior:
        return m_bloqueioAnterior;
    case C::BloqueioAtual:
        return m_bloqueioAtual;
    case C::Desconto:
        return m_desconto;
    case C::DataLeitura:
        return m_dataLeitura;
    }
    return nullptr;
}

// Collects the inputs, validates them and runs the simulation. A validation error shows its
// message, moves the focus to the field concerned and stops before any database call.
void TfrmSimulacao::calcular()
{
    billing::EntradaSimulacao entrada;
    // With nothing selected, entrada keeps its own initial group, and ValidarSimulacao decides
    // what that means. The discount below works the same way.
    if (m_grupo->currentIndex() >= 0)
        entrada.grupo = m_grupo->currentData().toInt();
    entrada.diasConsumo = m_dias->text();
    entrada.volume = m_volume->text();
    for (std::size_t c = 0; c < m_economias.size(); ++c)
        entrada.economias[c] = m_economias[c]->text();
    entrada.grandeConsumidor = m_grandeConsumidor->isChecked();
    entrada.dataLeitura = m_dataLeitura->text();
    entrada.diasBloqueioAnterior = m_bloqueioAnterior->text();
    entrada.diasBloqueioAtual = m_bloqueioAtual->text();
    // Sends the code in front of the separator, not the list position: the default item sends "2"
    // although its index is 1.
    entrada.natureza = data::CodigoDoItem(m_ligacao->currentText());
    if (m_desconto->currentIndex() >= 0)
        entrada.desconto = m_desconto->currentData().toInt();

    // parametros is used only once erro is known to be empty.
    const billing::ValidacaoSimulacao validacao = billing::ValidarSimulacao(entrada);
    if (validacao.erro) {
        workstation().prompter().error(validacao.erro->mensagem);
        if (QWidget* w = campo(validacao.erro->campo))
            w->setFocus();
        return;
    }
    try {
        // If the simulation throws, mostrar is not entered, so no partly filled result appears.
        mostrar(billing::SimularFatura(workstation().db(), validacao.parametros));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao Simular a Fatura."), e);
    }
}

void TfrmSimulacao::mostrar(const billing::ResultadoSimulacao& r)
{
    const auto textos = billing::TextosSimulacao(r);
    for (int l = 0; l < 8; ++l) {
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(textos[std::size_t(l)][std::size_t(c)]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns its items and deletes the one it replaces, so repeated calculations
            // do not pile them up.
            m_resultado->setItem(l, c, item);
        }
    }
    m_reducao->setText(billing::FormatarValor(r.reducao));
    m_valorTotal->setText(billing::FormatarValor(r.valorTotal));
    // The tab is made available first and then brought to the front; resultadoVisivel requires
    // both.
    m_paginas->setTabVisible(1, true);
    m_paginas->setCurrentIndex(1);
}

// Reads one cell as displayed. The enum values serve directly as row and column, so they must
// follow the table's order. Before the first calculation the cells hold no items and the answer is
// an empty string.
QString TfrmSimulacao::resultado(Linha linha, Coluna coluna) const
{
    const QTableWidgetItem* item = m_resultado->item(linha, coluna);
    return item ? item->text() : QString();
}

} // namespace tarvelo::gui
