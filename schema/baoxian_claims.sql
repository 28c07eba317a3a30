-- Accident cases, one row per case through its whole workflow: report, submission to the insurer,
-- compensation and settlement with the owner. danganhao is the vehicle's register id written as decimal
-- digits ("0" for a vehicle typed in by hand). Columns copied from the register are as wide as their
-- sources.
CREATE TABLE baoxianchuxian (
    id int NOT NULL PRIMARY KEY,
    baoxiandanhao varchar(255) NULL DEFAULT '0',
    baoxiangongsi varchar(60) NULL DEFAULT '0',
    chehao varchar(30) NULL,
    danganhao varchar(50) NULL DEFAULT '0',
    chezhu varchar(50) NULL,
    jiashiyuan varchar(10) NULL,
    lianxidianhua varchar(20) NULL,
    chuxiandidian varchar(200) NULL,
    niandu int NULL DEFAULT 0,
    yuefen int NULL DEFAULT 0,
    jidu int NULL DEFAULT 0,
    baofei decimal(18,2) NULL DEFAULT 0,
    baoe decimal(18,2) NULL DEFAULT 0,
    shigujingguo varchar(1500) NULL,
    chuxianriqi datetime NULL,
    baoanfangshi varchar(50) NULL DEFAULT '0',
    baoanriqi datetime NULL,
    baoanren varchar(10) NULL,
    gonghao int NULL,
    toubaoriqi datetime NULL,
    kaishiriqi datetime NULL,
    shixiaoriqi datetime NULL,
    bz_baoan int NULL,
    tijiaoriqi datetime NULL,
    bz_tijiao int NULL DEFAULT 0,
    baopeijine decimal(18,2) NULL DEFAULT 0,
    peifujine decimal(18,2) NULL DEFAULT 0,
    lingpingtiaoriqi datetime NULL,
    bz_peifu int NULL DEFAULT 0,
    peifuriqi datetime NULL,
    bz_lingxianjin int NULL DEFAULT 0,
    lingxianjinriqi datetime NULL,
    caozuoyuan varchar(10) NULL,
    linghuixianjinriqi datetime NULL,
    bz_zuofei int NULL DEFAULT 0
);

CREATE INDEX ix_baoxianchuxian_danhao ON baoxianchuxian (baoxiandanhao);
CREATE INDEX ix_baoxianchuxian_danganhao ON baoxianchuxian (danganhao);
