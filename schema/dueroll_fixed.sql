-- Fixed periodic dues: the monthly schedules, the run log of the monthly accrual, its settings, and the
-- payments charged against the schedules.
--
-- CHELIANG_feiyongleixing_guding: one schedule per vehicle, fee type and year by intent (not enforced:
-- generation can write a second one). YUEFENn is what month n owes (0 nothing, -1 skipped by the
-- accrual), yuefenNyishou what was received for it. feiyongleixing holds the fee type id as text.
CREATE TABLE CHELIANG_feiyongleixing_guding (
    id int IDENTITY NOT NULL PRIMARY KEY,
    danganhao int NULL,
    chehao varchar(30) NULL,
    feiyongleixing varchar(50) NULL,
    YUEFEN1 decimal(18,2) NULL,
    YUEFEN2 decimal(18,2) NULL,
    YUEFEN3 decimal(18,2) NULL,
    YUEFEN4 decimal(18,2) NULL,
    YUEFEN5 decimal(18,2) NULL,
    YUEFEN6 decimal(18,2) NULL,
    YUEFEN7 decimal(18,2) NULL,
    YUEFEN8 decimal(18,2) NULL,
    YUEFEN9 decimal(18,2) NULL,
    YUEFEN10 decimal(18,2) NULL,
    YUEFEN11 decimal(18,2) NULL,
    YUEFEN12 decimal(18,2) NULL,
    yuefen1yishou decimal(18,2) NULL DEFAULT 0,
    yuefen2yishou decimal(18,2) NULL DEFAULT 0,
    yuefen3yishou decimal(18,2) NULL DEFAULT 0,
    yuefen4yishou decimal(18,2) NULL DEFAULT 0,
    yuefen5yishou decimal(18,2) NULL DEFAULT 0,
    yuefen6yishou decimal(18,2) NULL DEFAULT 0,
    yuefen7yishou decimal(18,2) NULL DEFAULT 0,
    yuefen8yishou decimal(18,2) NULL DEFAULT 0,
    yuefen9yishou decimal(18,2) NULL DEFAULT 0,
    yuefen10yishou decimal(18,2) NULL DEFAULT 0,
    yuefen11yishou decimal(18,2) NULL DEFAULT 0,
    yuefen12yishou decimal(18,2) NULL DEFAULT 0,
    yearwhich int NULL,
    bz_zuofei int NULL DEFAULT 0
);

CREATE INDEX ix_guding_chehao_year ON CHELIANG_feiyongleixing_guding (chehao, yearwhich);
CREATE INDEX ix_guding_danganhao ON CHELIANG_feiyongleixing_guding (danganhao, yearwhich);
-- The plans of one year (the accrual, the yearly lists) among years of them.
CREATE INDEX ix_guding_year ON CHELIANG_feiyongleixing_guding (yearwhich);

-- cheliang_gudingkoukuan: one row per month the automatic accrual has run. The unique month is the last
-- guard against a second run of the same month.
CREATE TABLE cheliang_gudingkoukuan (
    id int NOT NULL PRIMARY KEY,
    niandu int NULL,
    yuefen int NULL,
    time datetime NULL,
    type varchar(20) NULL
);

CREATE UNIQUE INDEX ux_gudingkoukuan_month ON cheliang_gudingkoukuan (niandu, yuefen);

-- sys_parameter: settings read by the accrual, one row per setting; nothing in the system writes them.
CREATE TABLE sys_parameter (
    Class_name varchar(50) NOT NULL PRIMARY KEY,
    Param_int int NULL
);

-- T_cheliang_guanlifei_jilubiao: payments of the monthly fixed dues, matched to their schedule by plate
-- (chepaiNO = chehao) and year (jiaokuanyear = yearwhich). autoid is the voucher that groups the rows of
-- one receipt; bz_delete marks the payments voided together with their schedule (a payment voided on its
-- own keeps 0). feiyongleixing is the fee type of the schedule it paid (only the service fee, "1", takes
-- payments, so older rows take that). qiankuan_id names the arrears row (qiankuanmingxi) that recorded
-- what the payment took off the vehicle's arrears where it paid a month the accrual had charged.
CREATE TABLE T_cheliang_guanlifei_jilubiao (
    id int IDENTITY NOT NULL PRIMARY KEY,
    chezhu varchar(50) NULL,
    chepaiNO varchar(50) NULL,
    jiaokuanyear int NULL,
    jiaokuanyue int NULL,
    jiankuanjine decimal(18,2) NULL,
    shoukuantime datetime NULL,
    shoukuanren varchar(50) NULL,
    beizhu varchar(50) NULL,
    autoid varchar(50) NULL,
    bz_ZUOFEI int NULL DEFAULT 0,
    bz_print varchar(10) NULL DEFAULT '0',
    bz_delete int NULL DEFAULT 0,
    feiyongleixing varchar(50) NULL DEFAULT '1',
    qiankuan_id int NULL
);

CREATE INDEX ix_guanlifei_plate_year ON T_cheliang_guanlifei_jilubiao (chepaiNO, jiaokuanyear);
CREATE INDEX ix_guanlifei_autoid ON T_cheliang_guanlifei_jilubiao (autoid);
-- The payments of a range of days.
CREATE INDEX ix_guanlifei_shoukuantime ON T_cheliang_guanlifei_jilubiao (shoukuantime);
-- The payments of one month as its year and month numbers, among years of them: the voided list's query.
CREATE INDEX ix_guanlifei_year_month ON T_cheliang_guanlifei_jilubiao (jiaokuanyear, jiaokuanyue);
-- An amount paid the voided list is queried for.
CREATE INDEX ix_guanlifei_jiankuanjine ON T_cheliang_guanlifei_jilubiao (jiankuanjine);
-- The voided payments, an index of those alone, read by the voided list as the voided receipts are
-- (dw_dueroll_guanlifei_zuofei).
CREATE INDEX ix_guanlifei_yizuofei ON T_cheliang_guanlifei_jilubiao (bz_ZUOFEI) WHERE bz_ZUOFEI = 1;
-- The payments not yet printed, an index of those alone: the planner sees how few they are whatever the
-- flags of the years of others hold (the statistics of an index of every row keep an average per value).
-- Its keys are the flags the look-up names, so that the planner reads it as a search of those.
CREATE INDEX ix_guanlifei_weidayin ON T_cheliang_guanlifei_jilubiao (bz_ZUOFEI, bz_print)
    WHERE bz_ZUOFEI = 0 AND bz_print = '0';

-- The automatic accrual ships switched off: an administrator switches it on (1) and may move its day.
INSERT INTO sys_parameter (Class_name, Param_int) VALUES ('zidongkouchugudingfeiyong', 0);
INSERT INTO sys_parameter (Class_name, Param_int) VALUES ('zidongkouchugudingfeiyongriqi', 1);
