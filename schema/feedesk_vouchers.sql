-- Collection vouchers: the lines collected, the receipts, and the arrears movements.
--
-- cheliang_fukuanleixing: payment kinds; a new collection line starts with kind 1.
CREATE TABLE cheliang_fukuanleixing (
    id int NOT NULL,
    fukuanleixing char(20) NULL,
    beizhu char(20) NULL,
    PRIMARY KEY (id)
);

-- shoukuan: one line per vehicle, fee type and month paid; the lines of one receipt are consecutive.
-- chehao is as wide as the register's plate.
CREATE TABLE shoukuan (
    id int NOT NULL,
    fapiaohao int NULL,
    chehao char(30) NULL,
    danganhao int NULL,
    niandu int NULL,
    yuefen int NULL,
    jidu int NULL,
    feiyongleixing int NULL,
    fukuanleixing int NULL,
    jine decimal(18,2) NULL,
    beizhu char(50) NULL,
    shoukuanriqi datetime NULL,
    caozuoyuan char(10) NULL,
    bz_zuofei int NULL DEFAULT 0,
    bz_guding int NULL DEFAULT 0,
    PRIMARY KEY (id)
);
CREATE INDEX ix_shoukuan_fapiaohao ON shoukuan (fapiaohao);
CREATE INDEX ix_shoukuan_danganhao ON shoukuan (danganhao, feiyongleixing);
-- The reports of a range of days read the lines of those days only.
CREATE INDEX ix_shoukuan_shoukuanriqi ON shoukuan (shoukuanriqi);
-- The lines of one plate, and of one month as its year and month numbers, among years of lines: the
-- queries of the lines' report.
CREATE INDEX ix_shoukuan_chehao ON shoukuan (chehao);
CREATE INDEX ix_shoukuan_niandu_yuefen ON shoukuan (niandu, yuefen);
-- An amount the lines' report is queried for, among years of lines.
CREATE INDEX ix_shoukuan_jine ON shoukuan (jine);

-- fapiaomingxi: one row per receipt; yingfu = shifu + qiankuan. bz_dayin counts the prints.
CREATE TABLE fapiaomingxi (
    fapiaohao int NOT NULL,
    chehao char(30) NULL,
    danganhao int NULL,
    niandu int NULL,
    yuefen int NULL,
    jidu int NULL,
    yingfu decimal(18,2) NULL,
    shifu decimal(18,2) NULL,
    qiankuan decimal(18,2) NULL,
    beizhu char(50) NULL,
    shoukuanriqi datetime NULL,
    bz_zuofei int NULL DEFAULT 0,
    pingzhenghao1 int NULL,
    pingzhenghao2 int NULL,
    caozuoyuan char(10) NULL,
    huankuanriqi datetime NULL,
    bz_dayin int NULL DEFAULT 0,
    PRIMARY KEY (fapiaohao)
);
CREATE INDEX ix_fapiaomingxi_danganhao ON fapiaomingxi (danganhao);
CREATE INDEX ix_fapiaomingxi_huankuanriqi ON fapiaomingxi (huankuanriqi);
-- The reports of a range of days.
CREATE INDEX ix_fapiaomingxi_shoukuanriqi ON fapiaomingxi (shoukuanriqi);
-- The receipts of one plate, and of one month as its year and month numbers: the queries of the receipt
-- lists.
CREATE INDEX ix_fapiaomingxi_chehao ON fapiaomingxi (chehao);
CREATE INDEX ix_fapiaomingxi_niandu_yuefen ON fapiaomingxi (niandu, yuefen);
-- An amount due the receipt lists are queried for.
CREATE INDEX ix_fapiaomingxi_yingfu ON fapiaomingxi (yingfu);
-- The voided receipts, an index of those alone: the planner weighs it by their own count where none or
-- all are voided (the statistics of an index of every row's flag keep one average for both values). The
-- voided list reads them through it by naming the flag's value (d_fanpiao_zuofei).
CREATE INDEX ix_fapiaomingxi_yizuofei ON fapiaomingxi (bz_zuofei) WHERE bz_zuofei = 1;
-- The receipts not yet printed, newest first, among years of printed ones: an index of those alone, which
-- the planner weighs by their own count whatever the flags of the others hold.
CREATE INDEX ix_fapiaomingxi_weidayin_hao ON fapiaomingxi (bz_dayin, bz_zuofei, fapiaohao)
    WHERE bz_dayin = 0 AND bz_zuofei = 0;

-- qiankuanmingxi: arrears arising (qiankuanleixing 1) and repaid (2), signed amounts.
CREATE TABLE qiankuanmingxi (
    id int NOT NULL,
    id2 int NULL,
    fapiaohao int NULL,
    chehao char(30) NULL,
    danganhao int NULL,
    niandu int NULL,
    yuefen int NULL,
    jidu int NULL,
    qiankuan decimal(18,2) NULL,
    qiankuanleixing int NULL,
    beizhu char(50) NULL,
    qiankuanriqi datetime NULL,
    bz_zuofei int NULL DEFAULT 0,
    caozuoyuan char(10) NULL,
    yijieqing int NULL,
    huikuan int NULL,
    PRIMARY KEY (id)
);
CREATE INDEX ix_qiankuanmingxi_danganhao ON qiankuanmingxi (danganhao);
CREATE INDEX ix_qiankuanmingxi_fapiaohao ON qiankuanmingxi (fapiaohao);
-- The back-payments (kind 2), a few among the arrears every month's accrual writes.
CREATE INDEX ix_qiankuanmingxi_leixing ON qiankuanmingxi (qiankuanleixing, bz_zuofei);

INSERT INTO cheliang_fukuanleixing (id, fukuanleixing, beizhu) VALUES (1, '现金', NULL);
INSERT INTO cheliang_fukuanleixing (id, fukuanleixing, beizhu) VALUES (2, '转账', NULL);
INSERT INTO cheliang_fukuanleixing (id, fukuanleixing, beizhu) VALUES (3, '刷卡', NULL);
INSERT INTO cheliang_fukuanleixing (id, fukuanleixing, beizhu) VALUES (4, '支票', NULL);
