-- Owner borrowing and owner loans with repayment plans.
--
-- A borrowing or back-payment document is one arrears movement of kind 2, numbered by id2: one document,
-- one number.
CREATE UNIQUE INDEX ux_qiankuanmingxi_id2 ON qiankuanmingxi (id2) WHERE qiankuanleixing = 2;

-- cheliang_haikuanjihua: owner loans; yihaiqiankuan is the sum of the live repaid instalments.
CREATE TABLE cheliang_haikuanjihua (
    id int NOT NULL PRIMARY KEY,
    danganhao int NULL,
    chehao varchar(30) NULL,
    qiankuanxiangmu varchar(500) NULL,
    qishu int NULL,
    zongqiankuan decimal(18,2) NULL,
    beizhu varchar(500) NULL,
    lururiqi datetime NULL,
    bz_zuofei int NULL DEFAULT 0,
    caozuoyuan varchar(10) NULL,
    yihaiqiankuan decimal(18,2) NULL DEFAULT 0
);

-- cheliang_haikuanjihua_mingxi: the instalments of a loan (parentid), numbered consecutively. The plate,
-- owner, phones and loan item are copies, as wide as their sources; haikuanriqi is the repayment date as
-- text, '' while unpaid.
CREATE TABLE cheliang_haikuanjihua_mingxi (
    id int NOT NULL PRIMARY KEY,
    parentid int NULL,
    danganhao int NULL,
    chehao varchar(30) NULL,
    qihao int NULL,
    jine decimal(18,2) NULL,
    jihuahaikuanriqi datetime NULL,
    bz_zuofei int NULL DEFAULT 0,
    caozuoyuan varchar(10) NULL,
    bz_yihaikuan int NULL DEFAULT 0,
    chezhuname varchar(50) NULL,
    tele varchar(50) NULL,
    mobil varchar(50) NULL,
    qiankuanxiangmu varchar(500) NULL,
    zongqishu int NULL,
    haikuanriqi varchar(20) NULL
);

CREATE INDEX ix_haikuanjihua_mingxi_parent ON cheliang_haikuanjihua_mingxi (parentid);
CREATE INDEX ix_haikuanjihua_mingxi_riqi ON cheliang_haikuanjihua_mingxi (jihuahaikuanriqi);
