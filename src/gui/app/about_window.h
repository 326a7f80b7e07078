#pragma once

#include "base_client.h"

namespace tarvelo::gui {

// TfrmSobre: "Informações", with the picture and the version text.
class TfrmSobre : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmSobre(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;
};

} // namespace tarvelo::gui
