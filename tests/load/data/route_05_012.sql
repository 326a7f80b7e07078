-- Group 5, route 12, March 2009: six connections chosen to reach every rule
-- of the load records. Statements end with a semicolon at the end of a line.

insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_data_recepcao, rt_leitura_prev, rt_data_prox_leitura, rt_ind_leitura)
values (5, 12, '2009-03-01 00:00:00', '2009-02-20 00:00:00', '2009-03-10 00:00:00', '2009-04-09 00:00:00', 1);

insert into senha_coleta (sc_data_vigencia, sc_senha, sc_data_atualiz)
values ('2009-01-01 00:00:00', 'ABC123', '2008-12-20 00:00:00'),
       ('2009-06-01 00:00:00', 'LATER', '2009-05-20 00:00:00');

insert into tabelas (tb_tabela, tb_campo, tb_valor, tb_descricao)
values ('carga', 'cg_categorias', 1, 'RESIDENCIAL'), ('carga', 'cg_categorias', 2, 'COMERCIAL');

-- Three start dates: the oldest stays out of the file.
insert into tarifas (tr_grupo, tr_referencia, tr_categoria, tr_data_inicial, tr_faixa_inicial, tr_faixa_final, tr_agua, tr_esgoto, tr_sequencia)
values (5, '2009-03-01 00:00:00', 1, '2009-01-01 00:00:00', 0, 10, 1.234, 0.987, 1),
       (5, '2009-03-01 00:00:00', 1, '2009-01-01 00:00:00', 11, 20, 2.5, 2.0, 2),
       (5, '2009-03-01 00:00:00', 1, '2009-01-01 00:00:00', 21, 999999, 10.125, 8.1, 3),
       (5, '2009-03-01 00:00:00', 2, '2009-01-01 00:00:00', 0, 999999, 4.75, 3.8, 1),
       (5, '2009-03-01 00:00:00', 1, '2008-07-01 00:00:00', 0, 10, 1.1, 0.9, 1),
       (5, '2009-03-01 00:00:00', 1, '2008-07-01 00:00:00', 11, 999999, 2.2, 1.8, 2),
       (5, '2009-03-01 00:00:00', 1, '2008-01-01 00:00:00', 0, 999999, 1.0, 0.8, 1);

insert into agentes (ag_grupo, ag_referencia, ag_codigo, ag_nome, ag_senha)
values (5, '2009-03-01 00:00:00', 101, 'ANA', '4321'),
       (5, '2009-03-01 00:00:00', 102, 'BETO', null),
       (5, '2009-03-01 00:00:00', 7, 'CAIO', '123456'),
       (6, '2009-03-01 00:00:00', 1, 'OTHER GROUP', '1111');

insert into impostos (ip_grupo, ip_referencia, ip_data_inicial, ip_ir, ip_csll, ip_pis, ip_cofins)
values (5, '2009-03-01 00:00:00', '2009-01-01 00:00:00', 1.5, 1, 0.65, 3),
       (5, '2009-03-01 00:00:00', '2009-01-01 00:00:00', 1.5, 1, 0.65, 3),
       (5, '2009-03-01 00:00:00', '2008-01-01 00:00:00', 1.2, 1, 0.65, 3);

insert into qualidades_agua (qa_grupo, qa_referencia, qa_data, qa_turbidez, qa_cor, qa_cloro, qa_fluoreto, qa_ph, qa_coliformes_totais, qa_coliformes_termotolerantes)
values (5, '2009-03-01 00:00:00', '2009-02-01 00:00:00', '0.5', '2.5 uH', '1.2', '0.7', '7.1', 'AUSENTE', 'AUSENTES NA AMOSTRA'),
       (5, '2009-03-01 00:00:00', '2009-01-01 00:00:00', '0.9', '3', '1.0', '0.6', '7.0', 'AUSENTE', 'AUSENTE');

insert into descontos (de_grupo, de_referencia, de_codigo, de_percentual, de_limite_inicial, de_tipo_desconto)
values (5, '2009-03-01 00:00:00', 4, 12.5, 10, 1), (5, '2009-03-01 00:00:00', 9, 100, 0, 2);

insert into carga (cg_grupo, cg_rota, cg_referencia, cg_matricula, cg_matricula_pai, cg_setor, cg_sequencia,
                   cg_cod_logradouro, cg_endereco, cg_num_imovel, cg_complemento, cg_inscricao, cg_nome,
                   cg_numero_hd, cg_capacidade_hidrometro, cg_leitura_ant, cg_data_leit_ant, cg_consumo_medio,
                   cg_consumo_anterior, cg_economia_res, cg_economia_com, cg_economia_ind, cg_economia_pub,
                   cg_economia_soc, cg_economia_ea, cg_categoria, cg_qtde_debito_ant, cg_data_vencto,
                   cg_mensagem1, cg_mensagem2, cg_codigo_banco, cg_agencia, cg_flag_troca, cg_data_instalacao_hd,
                   cg_cachorro, cg_natureza_ligacao, cg_data_bloqueio, cg_qtde_registros_fraude, cg_desconto,
                   cg_ident_consumidor, cg_ident_calculo, cg_flag_emite_conta, cg_flag_calcula_conta,
                   cg_flag_cortar, cg_flag_calcula_imposto, cg_entrega_alternativa, cg_dias_bloqueio_tarifa_ant,
                   cg_dias_bloqueio_tarifa_atual, cg_virtual)
values
-- mixed economies, automatic debit with alternative delivery, a quote and accents in the name
(5, 12, '2009-03-01 00:00:00', 1001, 0, 7, 10, 123, 'RUA DAS FLORES', '45', 'APTO 3', '01.02.003.0004', 'JOÃO D''ÁVILA',
 'A12B345678', 5, 4521, '2009-02-10 00:00:00', 18, 17, 2, 1, 0, 0, 0, 0, 1, 8, '2009-03-25 00:00:00',
 'DÉBITO AUTOMÁTICO', '', 341, 1234, 'N', null, 'S', 2, null, 0, 4, 1, 'B', 'S', 'S', 'N', 'N', 'CAIXA POSTAL 12',
 0, 0, 'N'),
-- large consumer, no meter, exchanged meter, withheld taxes, six debts
(5, 12, '2009-03-01 00:00:00', 1002, null, 7, 20, 123, 'RUA DAS FLORES', '1234567', null, null, 'MERCADO CENTRAL LTDA',
 null, null, null, '2009-02-10 00:00:00', 250, 240, 3, 2, 0, 0, 0, 0, 7, 6, '2009-03-25 00:00:00',
 null, 'CONSUMO ELEVADO', null, 99, 'S', '2009-01-15 00:00:00', null, 1, '2009-02-01 00:00:00', 2, 0, 1, null,
 'S', 'S', 'S', 'S', null, 5, 12, 'N'),
-- charitable entity, sewer only with an empty meter number, bank code 0, a debt item without month
(5, 12, '2009-03-01 00:00:00', 1003, 0, 8, 30, 45, 'AVENIDA BRASIL', 'S/N', '', '9', 'ASSOCIACAO BENEFICENTE',
 '', 6, 9999999, null, 1234567, 0, 0, 0, 0, 0, 0, 4, 8, 3, null,
 '', null, 0, null, 'N', null, 'N', 3, null, null, 9, 1, 'B', 'S', 'S', 'N', 'N', 'RUA X', null, null, 'N'),
-- parent of a set of type 2: its services stay out of the file
(5, 12, '2009-03-01 00:00:00', 2000, 2000, 7, 40, 123, 'RUA DAS FLORES', '10', 'BLOCO A', 'X', 'CONDOMINIO ED. SOL',
 'HD2000', 4, 100, '2009-02-10 00:00:00', 50, 45, 1, 0, 2, 0, 0, 0, 1, 0, '2009-03-25 00:00:00',
 null, null, null, null, 'N', null, 'N', 3, null, 0, 0, 2, 'A', 'N', 'N', 'N', 'N', '', 0, 0, 'N'),
-- a member of that set without a meter of its own
(5, 12, '2009-03-01 00:00:00', 2001, 2000, 7, 41, 123, 'RUA DAS FLORES', '10', 'APTO 101', 'X', 'MORADOR 101',
 null, null, 0, '2009-02-10 00:00:00', 10, 9, 0, 0, 0, 1, 0, 0, 4, 0, '2009-03-25 00:00:00',
 null, null, null, null, 'N', null, 'N', 2, null, 0, 0, 2, null, 'N', 'S', 'N', 'N', '', 0, 0, 'S'),
-- a member of a set of type 3 that is not its parent: its second copy and services stay out
(5, 12, '2009-03-01 00:00:00', 2002, 2000, 7, 42, 7, 'TRAVESSA SÃO JOÃO', '2', null, 'X', 'LOJA 2',
 'HD2002', 5, 300, '2009-02-10 00:00:00', 20, 21, 1, 0, 0, 0, 0, 0, 1, 0, '2009-03-25 00:00:00',
 null, null, null, null, 'N', null, 'N', 0, null, 0, 0, 3, null, 'S', 'S', 'N', 'N', '', 0, 0, 'N'),
-- another route of the group
(5, 13, '2009-03-01 00:00:00', 3001, 0, 7, 50, 999, 'RUA LONGE', '1', null, 'X', 'OUTRA ROTA',
 'HD3001', 5, 1, '2009-02-10 00:00:00', 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, '2009-03-25 00:00:00',
 null, null, null, null, 'N', null, 'N', 2, null, 0, 0, 1, null, 'S', 'S', 'N', 'N', '', 0, 0, 'N');

insert into historico_consumo (hc_matricula, hc_grupo, hc_referencia, hc_sequencia, hc_ref_historico, hc_consumo, hc_ocorrencia_leitura)
values (1001, 5, '2009-03-01 00:00:00', 1, '2009-02-01 00:00:00', 19, '71'),
       (1001, 5, '2009-03-01 00:00:00', 2, '2009-01-01 00:00:00', 16, '71'),
       (1001, 5, '2009-03-01 00:00:00', 3, '2008-12-01 00:00:00', 0, null),
       (1001, 5, '2009-03-01 00:00:00', 4, '2008-11-01 00:00:00', 22, '5'),
       (1001, 5, '2009-03-01 00:00:00', 6, '2008-09-01 00:00:00', null, '71'),
       (1003, 5, '2009-03-01 00:00:00', 2, '2009-01-01 00:00:00', 30, '12');

insert into servicos (sr_matricula, sr_grupo, sr_rota, sr_referencia, sr_sequencia, sr_descricao, sr_valor, sr_ind_credito)
values (1001, 5, 12, '2009-03-01 00:00:00', 1, 'TAXA DE RELIGAÇÃO', 25.5, 'N'),
       (1001, 5, 12, '2009-03-01 00:00:00', 2, 'CRÉDITO CONSUMO', 10, 'S'),
       (1001, 5, 12, '2009-03-01 00:00:00', 11, 'BEYOND THE TEN SLOTS', 1, 'N'),
       (2000, 5, 12, '2009-03-01 00:00:00', 1, 'TAXA', 5, 'N'),
       (2001, 5, 12, '2009-03-01 00:00:00', 3, 'MULTA', null, null),
       (2002, 5, 12, '2009-03-01 00:00:00', 1, 'TAXA', 1, 'N');

insert into segundas_vias (sv_matricula, sv_grupo, sv_rota, sv_referencia, sv_referencia_seg_via, sv_data_vencimento,
                           sv_data_leitura, sv_data_leitura_anterior, sv_leitura_atual, sv_leitura_anterior,
                           sv_dias_consumo, sv_consumo_faturado, sv_media, sv_ref_cons_1, sv_cons_1, sv_ref_cons_2,
                           sv_cons_2, sv_servico_01, sv_valor_01, sv_servico_02, sv_valor_02, sv_servico_03,
                           sv_valor_03, sv_servico_04, sv_valor_04, sv_valor_total, sv_codigo_barras, sv_ocorrencia)
values (1001, 5, 12, '2009-03-01 00:00:00', '2009-01-01 00:00:00', '2009-01-25 00:00:00', '2009-01-10 00:00:00',
        '2008-12-10 00:00:00', 4502, 4486, 31, 16, 18, '2008-12-01 00:00:00', 16, '2008-11-01 00:00:00', 22,
        'ÁGUA', 45.3, 'ESGOTO', 36.24, 'DESCONTO', -5, 'ZERO', 0, 76.54, '82600000000765401220090125001001', 71),
       (1001, 5, 12, '2009-03-01 00:00:00', '2008-12-01 00:00:00', null, null, null, null, null, null, null, null,
        null, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
       (2002, 5, 12, '2009-03-01 00:00:00', '2009-01-01 00:00:00', null, null, null, 1, 1, 1, 1, 1, null, null,
        null, null, null, null, null, null, null, null, null, null, 1, null, null);

insert into debitos (db_matricula, db_grupo, db_rota, db_referencia, db_tipo, db_qtde_debitos, db_valor_total, db_data_vencimento, db_codigo_barras)
values (1001, 5, 12, '2009-03-01 00:00:00', 'A', 8, 345.67, '2009-03-20 00:00:00', '8260000000034567'),
       (1002, 5, 12, '2009-03-01 00:00:00', 'N', 6, 212.1, '2009-03-21 00:00:00', ''),
       (1003, 5, 12, '2009-03-01 00:00:00', null, 3, 150.75, '2009-03-22 00:00:00', null);

insert into debitos_itens (di_matricula, di_grupo, di_referencia, di_referencia_debito, di_valor, di_sequencia)
values (1001, 5, '2009-03-01 00:00:00', '2008-01-01 00:00:00', 1, 1),
       (1002, 5, '2009-03-01 00:00:00', '2008-09-01 00:00:00', 10.1, 1),
       (1002, 5, '2009-03-01 00:00:00', '2008-10-01 00:00:00', 20.2, 2),
       (1002, 5, '2009-03-01 00:00:00', '2008-11-01 00:00:00', 30.3, 3),
       (1002, 5, '2009-03-01 00:00:00', '2008-12-01 00:00:00', 40.4, 4),
       (1002, 5, '2009-03-01 00:00:00', '2009-01-01 00:00:00', 50.5, 5),
       (1002, 5, '2009-03-01 00:00:00', '2009-02-01 00:00:00', 60.6, 6),
       (1003, 5, '2009-03-01 00:00:00', null, 99, 1),
       (1003, 5, '2009-03-01 00:00:00', '2008-11-01 00:00:00', 50.25, 2);

insert into ocorrencias (oc_grupo, oc_referencia, oc_codigo, oc_descricao, oc_calculo, oc_mensagem, oc_acesso)
values (5, '2009-03-01 00:00:00', 71, 'LEITURA NORMAL', '6', '0', 3),
       (5, '2009-03-01 00:00:00', 12, 'CASA FECHADA', '7', null, 1),
       (5, '2009-03-01 00:00:00', 21, 'INDÍCIO DE FRAUDE', '8', '1', 2),
       (5, '2009-03-01 00:00:00', 5, 'CONSUMO PELA MÉDIA', '2', 'S', 3);

insert into mensagens (mg_grupo, mg_referencia, mg_data_inicial, mg_descricao1, mg_descricao2, mg_descricao3)
values (5, '2009-03-01 00:00:00', '2009-03-01 00:00:00', 'PAGUE EM DIA. "OBRIGADO"', 'ÁGUA É VIDA', null),
       (5, '2009-03-01 00:00:00', '2009-01-01 00:00:00', 'OLD MESSAGE', null, null);
