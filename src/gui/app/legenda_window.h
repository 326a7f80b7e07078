#pragma once

#include "base_client.h"

class QTextEdit;

namespace tarvelo::gui {

// TfrmLegenda: the descriptions of one table's codes. One legend exists at a
// time for the whole program: opening another closes the first.
class TfrmLegenda : public TfrmBaseClient {
    Q_OBJECT
public:
    // Closes the open legend, if any, and opens one for `tabela`, owned by `owner`.
    static TfrmLegenda* abrir(Workstation& workstation, QWidget* owner, const QString& tabela,
                              const QString& tabelaAmigavel);
    static TfrmLegenda* atual();

    QString texto() const;

protected:
    bool Prepara() override;

private:
    TfrmLegenda(Workstation& workstation, QWidget* owner, const QString& tabela,
                const QString& tabelaAmigavel);

    QString m_tabela;
    QString m_tabelaAmigavel;
    QTextEdit* m_text;
};

} // namespace tarvelo::gui
