/*
 * Lets the operator choose a group and a range of its routes, or all routes. Groups and routes
 * come from the two functions given to the constructor: groups are listed when their box opens,
 * routes when the chosen group changes. The owner reads the choice through grupo() and rotas(),
 * which return the texts as entered, so checking them is left to the caller.
 */
#include "route_range_picker.h"

#include "gui/app/opening_combo_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace tarvelo::gui {

namespace {

QComboBox* caixaDeRota(QWidget* parent, const char* nome)
{
    auto* caixa = new QComboBox(parent);
    caixa->setObjectName(QLatin1String(nome));
    caixa->setEditable(true); // a route may be typed as well as chosen
    // The validator limits typing to whole numbers in this range, but a route needn't be in the
    // list. The box owns the validator and deletes it.
    caixa->lineEdit()->setValidator(new QIntValidator(0, reports::kUltimaRotaPossivel, caixa));
    // Pressing Enter on a typed route must not add it to the list of the group's routes.
    caixa->setInsertPolicy(QComboBox::NoInsert);
    return caixa;
}

} // namespace

RouteRangePicker::RouteRangePicker(Lister grupos, RouteLister rotas, QWidget* parent)
    : QWidget(parent)
    , m_listarGrupos(std::move(grupos))
    , m_listarRotas(std::move(rotas))
    , m_grupo(new OpeningComboBox(this))
    , m_rotaInicial(caixaDeRota(this, "cmbRotaInicial"))
    , m_rotaFinal(caixaDeRota(this, "cmbRotaFinal"))
    , m_todas(new QCheckBox(QStringLiteral("&Todos as rotas"), this))
{
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_todas->setObjectName(QStringLiteral("chkTodasRotas"));
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    auto* rotuloGrupo = new QLabel(QStringLiteral("&Grupo:"), this);
    rotuloGrupo->setBuddy(m_grupo);
    auto* rotuloRota = new QLabel(QStringLiteral("&Rota:"), this);
    rotuloRota->setBuddy(m_rotaInicial);
    auto* rotuloAte = new QLabel(QStringLiteral("até"), this); // Alt+A belongs to the windows' buttons
    rotuloAte->setBuddy(m_rotaFinal);
    grade->addWidget(rotuloGrupo, 0, 0);
    grade->addWidget(m_grupo, 0, 1);
    grade->addWidget(rotuloRota, 1, 0);
    grade->addWidget(m_rotaInicial, 1, 1);
    grade->addWidget(rotuloAte, 1, 2);
    grade->addWidget(m_rotaFinal, 1, 3);
    grade->addWidget(m_todas, 2, 1, 1, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    connect(m_grupo, &OpeningComboBox::opening, this, &RouteRangePicker::abrirGrupos);
    connect(m_grupo, &QComboBox::currentIndexChanged, this, &RouteRangePicker::escolherGrupo);
    connect(m_todas, &QCheckBox::toggled, this, &RouteRangePicker::todasAsRotas);
}

QString RouteRangePicker::grupo() const
{
    return m_grupo->currentText().trimmed();
}

reports::RotasEscolhidas RouteRangePicker::rotas() const
{
    // The order is first route, last route, all routes. With the check box ticked both texts are
    // empty, since todasAsRotas cleared them.
    return {m_rotaInicial->currentText(), m_rotaFinal->currentText(), m_todas->isChecked()};
}

void RouteRangePicker::abrirGrupos()
{
    const QString atual = m_grupo->currentText();
    // Refilling must not run escolherGrupo, which would wipe the routes already entered whenever
    // the list is opened.
    const QSignalBlocker quieto(m_grupo);
    m_grupo->clear();
    m_grupo->addItem(QString());
    for (int g : m_listarGrupos())
        m_grupo->addItem(QString::number(g));
    // The blank row is index 0, so with groups 3 and 7 the former choice "7" is found at index 2.
    // A group that is not found gives -1, which max turns into the blank row.
    m_grupo->setCurrentIndex(std::max(0, m_grupo->findText(atual)));
}

void RouteRangePicker::escolherGrupo()
{
    bool numero = false;
    const int g = grupo().toInt(&numero);
    QStringList rotas;
    // The blank row isn't a number, so the lister is not called and both route boxes end up empty.
    if (numero)
        for (int r : m_listarRotas(g))
            rotas << QString::number(r);
    for (QComboBox* caixa : {m_rotaInicial, m_rotaFinal}) {
        caixa->clear();
        caixa->addItems(rotas);
        // Adding items to an empty combo box selects the first one, which would look like a route
        // the operator chose; this and the next line undo it.
        caixa->setCurrentIndex(-1);
        caixa->clearEditText();
    }
}

void RouteRangePicker::todasAsRotas(bool marcado)
{
    for (QComboBox* caixa : {m_rotaInicial, m_rotaFinal}) {
        // Unticking enables the boxes again but doesn't bring back the earlier range; their lists
        // of routes are kept.
        if (marcado) {
            caixa->setCurrentIndex(-1);
            caixa->clearEditText();
        }
        caixa->setEnabled(!marcado);
    }
}

} // namespace tarvelo::gui
