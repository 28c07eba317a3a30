-- The procedures of the fixed-dues and financial reports, each one parameterised SELECT in the T-SQL
-- form the dialect layer translates; a call "owner.name;0 @w_start = :a, @w_end = :b" runs it on either
-- back-end, the call's arguments taking the host variables in order of first use.
--
-- p_月财务数据汇总: the company's figures for [w_start, w_end], both ends included, voided rows left
-- out, each 0 when nothing matches, in one row. Each figure is the total of the report that lists the
-- same rows: the fixed-dues payments (monthly and yearly), the receipts of collected fees, the car-loan
-- instalments due of contracts not voided, the owner loans entered, and the cash book's income ('1') and
-- expense ('0') records.
CREATE PROCEDURE p_月财务数据汇总 AS
SELECT
    (SELECT isnull(sum(jiankuanjine), 0) FROM T_cheliang_guanlifei_jilubiao
      WHERE shoukuantime >= :w_start AND shoukuantime <= :w_end AND bz_ZUOFEI = 0)
  + (SELECT isnull(sum(jiankuanjine), 0) FROM T_cheliang_guanlifei_jilubiao_year
      WHERE shoukuantime >= :w_start AND shoukuantime <= :w_end AND bz_ZUOFEI = 0) AS 收服务费合计,
    (SELECT isnull(sum(shifu), 0) FROM fapiaomingxi
      WHERE shoukuanriqi >= :w_start AND shoukuanriqi <= :w_end AND bz_zuofei <> 1) AS 代收费合计,
    (SELECT isnull(sum(h.fdn_yjbj), 0) FROM tb_xs_ajhkb h
      WHERE h.fds_yjrq >= :w_start AND h.fds_yjrq <= :w_end
        AND NOT EXISTS (SELECT 1 FROM tb_xs_ajblb b WHERE b.fds_ajbm = h.fds_ajbm AND b.bz_zuofei = 1)) AS 贷款本金,
    (SELECT isnull(sum(h.fdn_yjlx), 0) FROM tb_xs_ajhkb h
      WHERE h.fds_yjrq >= :w_start AND h.fds_yjrq <= :w_end
        AND NOT EXISTS (SELECT 1 FROM tb_xs_ajblb b WHERE b.fds_ajbm = h.fds_ajbm AND b.bz_zuofei = 1)) AS 利息,
    (SELECT isnull(sum(h.fdn_yjje), 0) FROM tb_xs_ajhkb h
      WHERE h.fds_yjrq >= :w_start AND h.fds_yjrq <= :w_end
        AND NOT EXISTS (SELECT 1 FROM tb_xs_ajblb b WHERE b.fds_ajbm = h.fds_ajbm AND b.bz_zuofei = 1)) AS 应缴金额,
    (SELECT isnull(sum(zongqiankuan), 0) FROM cheliang_haikuanjihua
      WHERE lururiqi >= :w_start AND lururiqi <= :w_end AND bz_zuofei = 0) AS 总欠款,
    (SELECT isnull(sum(yihaiqiankuan), 0) FROM cheliang_haikuanjihua
      WHERE lururiqi >= :w_start AND lururiqi <= :w_end AND bz_zuofei = 0) AS 已还欠款,
    (SELECT isnull(sum(isnull(zongqiankuan, 0) - isnull(yihaiqiankuan, 0)), 0) FROM cheliang_haikuanjihua
      WHERE lururiqi >= :w_start AND lururiqi <= :w_end AND bz_zuofei = 0) AS 尚欠款,
    (SELECT isnull(sum(金额), 0) FROM table_other_Change_Money
      WHERE 发生日期 >= :w_start AND 发生日期 <= :w_end AND 收支标志 = '1') AS 收入数据,
    (SELECT isnull(sum(金额), 0) FROM table_other_Change_Money
      WHERE 发生日期 >= :w_start AND 发生日期 <= :w_end AND 收支标志 = '0') AS 支出数据;
