#pragma once

#include "core/reports/route_range.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;

namespace tarvelo::gui {

class OpeningComboBox;

// The group and route boxes every report selection window shares: a group
// list filled as it opens (an empty item first), the first and last route
// ("até") of the chosen group, and "Todos as rotas", which clears and
// disables both route boxes.
class RouteRangePicker : public QWidget {
    Q_OBJECT
public:
    using Lister = std::function<std::vector<int>()>;
    using RouteLister = std::function<std::vector<int>(int grupo)>;
    RouteRangePicker(Lister grupos, RouteLister rotas, QWidget* parent = nullptr);

    QString grupo() const;
    reports::RotasEscolhidas rotas() const;

private:
    void abrirGrupos();
    void escolherGrupo();
    void todasAsRotas(bool marcado);

    Lister m_listarGrupos;
    RouteLister m_listarRotas;
    OpeningComboBox* m_grupo;
    QComboBox* m_rotaInicial;
    QComboBox* m_rotaFinal;
    QCheckBox* m_todas;
};

} // namespace tarvelo::gui
