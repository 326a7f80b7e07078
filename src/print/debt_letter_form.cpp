/*
 * Paints a debt letter in one of two wordings, a notice or a notification, between the shared
 * recipient block and the payment stub. The letter flows: y runs down from the opening through the
 * debts, the total, the body and the signature, so each further debt pushes what follows 6 mm
 * lower. The head, the recipient block and the stub stay at fixed places whatever the letter's
 * length.
 */
#include "debt_letter_form.h"

#include "core/reports/bill_print_rows.h"
#include "document_parts.h"
#include "form_painter.h"

#include <QStringList>

namespace tarvelo::print {

namespace {

// The sentences are broken by hand because FormPainter::texto draws a single line and elides what
// does not fit. The empty entry draws nothing but still takes its 6 mm, which makes a blank line.
QStringList abertura()
{
    return {QStringLiteral("Prezado Usuário."), QString(),
            QStringLiteral("Permita-nos chamar sua atenção para a(s) fatura(s) abaixo"),
            QStringLiteral("relacionada(s) que, de acordo com nossos registros, permanece(m)"),
            QStringLiteral("pendente(s) até esta data:")};
}

// The letter after the debt lines, down to the closing.
QStringList corpo(const reports::CartaDebito& carta, const DadosEmpresa& empresa)
{
    // Both wordings have six lines, so they take the same 36 mm and the signature lands at the
    // same height for the same number of debts.
    if (!carta.notificacao)
        return {
            QStringLiteral("Se houver algum problema que esteja impossibilitando o pagamento,"),
            QStringLiteral("solicitamos comparecer ao nosso posto de atendimento, à %1.")
                .arg(empresa.enderecoAtendimento),
            QStringLiteral("Caso contrário, solicitamos pronta quitação do referido débito nas agências"),
            QStringLiteral("do banco conveniados."),
            QStringLiteral("O atendimento a este pedido, gerará regularização em nossos arquivos."),
            QStringLiteral("Desconsidere este aviso caso as faturas acima descritas tenham sido quitadas.")};
    return {QStringLiteral("Solicitamos comparecer ao nosso posto de atendimento, à %1,")
                .arg(empresa.enderecoAtendimento),
            QStringLiteral("no prazo de 7 (sete) dias úteis, para negociar os débitos."),
            QStringLiteral("Caso ja tenham sido quitados, favor apresentar os comprovantes e desculpar-nos"),
            QStringLiteral("pelo transtorno."),
            QStringLiteral("Após o prazo acima, sua ligação de água ficará sujeita ao corte do"),
            QStringLiteral("fornecimento, conforme portaria 4, de 13/03/98, do Ministério da Justiça.")};
}

} // namespace

void PintarCartaDebito(FormPainter& f, const reports::CartaDebito& c, const DadosEmpresa& empresa)
{
    PintarCabecalho(f, empresa.nome, c.tipoDocumento, c.matricula);
    // The extra line and natureza go in empty and leave their fields blank. Where a bill passes no
    // issue date, a letter passes dataCarga.
    PintarDestinatario(f, {c.nome, c.endereco, c.numImovel, c.complemento, QString(), c.inscricao, c.numeroHd,
                           QString(), c.economias, c.referencia, c.vencimento, c.dataCarga});
    f.fonte(10);
    double y = 54;
    for (const QString& linha : abertura()) {
        f.texto(10, y, 170, 6, linha);
        y += 6;
    }
    y += 2;
    // With three debts, the opening ends at 84, the debts run from 86 to 104, the total stands at
    // 105 and the body starts at 116.
    for (const auto& [descricao, quanto] : c.debitos) {
        f.texto(30, y, 70, 6, descricao);
        f.texto(100, y, 40, 6, TextoValor(quanto), Qt::AlignRight | Qt::AlignVCenter);
        y += 6;
    }
    f.fonte(10, true);
    f.texto(30, y + 1, 70, 6, QStringLiteral("TOTAL À PAGAR"));
    f.texto(100, y + 1, 40, 6, TextoValor(c.total), Qt::AlignRight | Qt::AlignVCenter);
    y += 12;
    f.fonte(10);
    for (const QString& linha : corpo(c, empresa)) {
        f.texto(10, y, 170, 6, linha);
        y += 6;
    }
    // The letter has to end above the cut line at 241.5. The count line below ends at 168 mm plus
    // 6 per debt, so twelve debts reach 240.
    y += 6;
    f.texto(10, y, 170, 6, QStringLiteral("Atenciosamente,"));
    f.fonte(10, true);
    f.texto(10, y + 10, 170, 6, empresa.nome);
    f.fonte(10);
    f.texto(10, y + 22, 170, 6,
            QStringLiteral("Quantidade de débito(s) existente(s): %1").arg(c.quantidadeDebitos));
    // The typed line goes in empty, so the stub leaves that place blank beside the amount.
    PintarCanhoto(f, {empresa.nome, c.matricula, c.referencia, c.vencimento, c.total, QString(), c.barra});
}

} // namespace tarvelo::print
