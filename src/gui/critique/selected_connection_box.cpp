/*
 * Displays one connection in read-only fields, with its consumption history in a table below. The
 * constructor creates the fields through campo, which makes them children of the box, and then
 * places them on a six-column grid. mostrar overwrites each field and rebuilds the history, so it
 * can be called again without limpar in between. limpar finds the fields through the parent link,
 * not through a list of members.
 */
#include "selected_connection_box.h"

#include "core/critique/critique_lists.h"
#include "critique_fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace tarvelo::gui {

namespace {

// Labels in the same order as the object names in the constructor and the economias array of the
// connection; the three are matched by index alone and must change together.
const char* const kEconomias[] = {"Res.", "Com.", "Ind.", "Púb.", "Soc.", "Assist."};

// The default alignment suits numbers; text columns pass AlignLeft. Vertical centring is added
// here because setTextAlignment replaces the item's whole alignment.
QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignRight)
{
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment(alinhamento | Qt::AlignVCenter);
    return item;
}

} // namespace

SelectedConnectionBox::SelectedConnectionBox(QWidget* parent)
    : QGroupBox(QStringLiteral("Dados do CDC Selecionado"), parent)
{
    setObjectName(QStringLiteral("grpCDCSelecionado"));
    m_nome = campo("edNome");
    m_status = campo("edStatus");
    m_categoria = campo("edCategoria");
    m_natureza = campo("edNatureza");
    m_hidrometro = campo("edHidrometro");
    m_digitos = campo("edDigitos");
    const char* const nomesEconomia[] = {"edEcoRes", "edEcoCom", "edEcoInd",
                                         "edEcoPub", "edEcoSoc", "edEcoEA"};
    for (std::size_t e = 0; e < m_economias.size(); ++e)
        m_economias[e] = campo(nomesEconomia[e]);
    m_media = campo("edMedia");
    m_leituraAnterior = campo("edLeituraAnterior");
    m_dataLeituraAnterior = campo("edDataLeituraAnterior");
    m_dataInstalacao = campo("edDataInstalacao");
    m_leituraInstalacao = campo("edLeituraInstalacao");
    m_bloqueioAnterior = campo("edDiasBloqueioAnterior");
    m_bloqueioAtual = campo("edDiasBloqueioAtual");
    m_corte = campo("edCorte");
    m_dataCorte = campo("edDataCorte");
    m_dataReligacao = campo("edDataReligacao");

    m_historico = new QTableWidget(0, 5, this);
    m_historico->setObjectName(QStringLiteral("grdHistorico"));
    m_historico->setHorizontalHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Consumo"),
                                            QStringLiteral("Ocorrência"), QStringLiteral("Ajustada"),
                                            QStringLiteral("Real")});
    m_historico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historico->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_historico->verticalHeader()->setVisible(false);
    m_historico->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_historico->horizontalHeader()->setStretchLastSection(true);
    m_historico->setColumnWidth(0, 80);
    m_historico->setColumnWidth(1, 70);
    m_historico->setColumnWidth(2, 190);
    m_historico->setColumnWidth(3, 80);
    m_historico->setMinimumHeight(140);

    auto* grade = new QGridLayout(this);
    int linha = 0;
    // The labels contain accented letters, so they are decoded as UTF-8; the object names in campo
    // are plain ASCII, for which Latin-1 is enough.
    const auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), this); };
    // Puts a label in the given column and its field in the next, spanning largura columns, on the
    // current row. It does not advance linha, so pairs can share a row and the caller moves on.
    // With column 0 and width 3, the label takes column 0 and the field columns 1 to 3, leaving 4
    // and 5 for another pair.
    const auto par = [&](const char* texto, QLineEdit* campo, int coluna, int largura = 1) {
        grade->addWidget(rotulo(texto), linha, coluna);
        grade->addWidget(campo, linha, coluna + 1, 1, largura);
    };
    // The increment takes effect after the row is used: the name goes to row 0 and the next
    // widgets to row 1.
    grade->addWidget(m_nome, linha++, 0, 1, 6);
    grade->addWidget(m_status, linha, 0, 1, 2);
    grade->addWidget(m_categoria, linha, 2, 1, 2);
    grade->addWidget(m_natureza, linha++, 4, 1, 2);
    par("Hidrômetro:", m_hidrometro, 0, 3);
    par("Dígitos:", m_digitos, 4);
    ++linha;
    auto* economias = new QHBoxLayout;
    for (std::size_t e = 0; e < m_economias.size(); ++e) {
        economias->addWidget(rotulo(kEconomias[e]));
        economias->addWidget(m_economias[e], 1);
    }
    grade->addLayout(economias, linha++, 0, 1, 6);
    par("Média:", m_media, 0);
    par("Leit. Ant.:", m_leituraAnterior, 2);
    par("Data:", m_dataLeituraAnterior, 4);
    ++linha;
    par("Instalação:", m_dataInstalacao, 0);
    par("Leit. Inst.:", m_leituraInstalacao, 2);
    par("Bloq. Ant.:", m_bloqueioAnterior, 4);
    ++linha;
    par("Corte:", m_corte, 0, 3);
    par("Bloq. Atual:", m_bloqueioAtual, 4);
    ++linha;
    par("Data Corte:", m_dataCorte, 0);
    par("Religação:", m_dataReligacao, 2);
    ++linha;
    grade->addWidget(m_historico, linha, 0, 1, 6);
    // The history, on row 8, is the only row with a stretch factor, so it takes the spare height
    // when the box grows.
    grade->setRowStretch(linha, 1);
}

QLineEdit* SelectedConnectionBox::campo(const char* nome)
{
    return campoSomenteLeitura(QString::fromLatin1(nome), this);
}

// Numbers are written even when zero, while an invalid date leaves its field empty.
void SelectedConnectionBox::mostrar(const critique::LigacaoCritica& l,
                                    const std::vector<critique::HistoricoItem>& historico)
{
    const QColor cor = corDaLigacao(l);
    const std::pair<QLineEdit*, QString> coloridos[] = {{m_nome, l.nome},
                                                        {m_status, l.descricaoStatus},
                                                        {m_categoria, l.descricaoCategoria},
                                                        {m_natureza, l.descricaoNatureza}};
    // Only these four fields carry the state colour. It is set at each call, so a colour left by
    // the previous connection does not linger.
    for (const auto& [campo, texto] : coloridos) {
        campo->setText(texto);
        pintar(campo, cor);
    }
    m_hidrometro->setText(l.numeroHd);
    m_digitos->setText(QString::number(l.capacidade));
    for (std::size_t e = 0; e < m_economias.size(); ++e)
        m_economias[e]->setText(QString::number(l.economias[e]));
    m_media->setText(QString::number(l.consumoMedio));
    m_leituraAnterior->setText(QString::number(l.leituraAnterior));
    m_dataLeituraAnterior->setText(textoData(l.dataLeituraAnterior));
    m_dataInstalacao->setText(textoData(l.dataInstalacao));
    m_leituraInstalacao->setText(QString::number(l.leituraInicial));
    m_bloqueioAnterior->setText(QString::number(l.diasBloqueioAnterior));
    m_bloqueioAtual->setText(QString::number(l.diasBloqueioAtual));
    m_corte->setText(l.descricaoBloqueio);
    m_dataCorte->setText(textoData(l.dataBloqueio));
    m_dataReligacao->setText(textoData(l.dataDesbloqueio));

    m_historico->clearContents();
    m_historico->setRowCount(int(historico.size()));
    for (int linha = 0; linha < m_historico->rowCount(); ++linha) {
        const critique::HistoricoItem& h = historico[std::size_t(linha)];
        // The code is trimmed and joined to its description when there is one: code " 7 " with
        // description "X" gives "7 - X", and without a description just "7".
        const QString ocorrencia =
            h.ocorrenciaDescricao.isEmpty()
                ? h.ocorrencia.trimmed()
                : h.ocorrencia.trimmed() + QStringLiteral(" - ") + h.ocorrenciaDescricao;
        m_historico->setItem(linha, 0,
                             celula(h.referencia.toString(QStringLiteral("MM/yyyy")), Qt::AlignLeft));
        m_historico->setItem(linha, 1, celula(QString::number(h.consumo)));
        m_historico->setItem(linha, 2, celula(ocorrencia, Qt::AlignLeft));
        m_historico->setItem(linha, 3, celula(QString::number(h.leitura)));
        m_historico->setItem(linha, 4, celula(QString::number(h.leituraReal)));
    }
}

void SelectedConnectionBox::limpar()
{
    // Reaches each line edit below this box, so a field added later is cleared too, provided it is
    // created with the box as its parent.
    for (QLineEdit* campo : findChildren<QLineEdit*>())
        campo->clear();
    m_historico->clearContents();
    // clearContents deletes the items but keeps the rows, so the row count has to be reset
    // separately.
    m_historico->setRowCount(0);
}

} // namespace tarvelo::gui
