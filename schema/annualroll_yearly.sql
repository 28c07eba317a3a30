-- Yearly fixed dues: one plan per plate and year by intent (not enforced), and the payments charged
-- against the plans. feiyongleixing holds the fee type id as text.
CREATE TABLE cheliang_feiyongleixing_guding_year (
    id int IDENTITY NOT NULL PRIMARY KEY,
    danganhao int NULL,
    chehao varchar(100) NULL,
    feiyongleixing varchar(100) NULL,
    yearwhich int NULL,
    zongjine decimal(18,2) NULL,
    yishoujine decimal(18,2) NULL DEFAULT 0,
    bz_zuofei int NULL DEFAULT 0
);

CREATE INDEX ix_guding_year_chehao ON cheliang_feiyongleixing_guding_year (chehao, yearwhich);
CREATE INDEX ix_guding_year_year ON cheliang_feiyongleixing_guding_year (yearwhich);

-- T_cheliang_guanlifei_jilubiao_year: the payments, matched to their plan by plate and year. bz_delete
-- marks the payments voided together with their plan, so that restoring the plan restores only those.
-- feiyongleixing is the fee type of the plan it paid (older rows: the service fee, "1"); qiankuan_id the
-- arrears row of its movement, as for the monthly payments (the accrual charges no yearly plan).
CREATE TABLE T_cheliang_guanlifei_jilubiao_year (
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
    bz_print varchar(10) NULL DEFAULT '0',
    bz_ZUOFEI int NULL DEFAULT 0,
    bz_delete int NOT NULL DEFAULT 0,
    feiyongleixing varchar(50) NULL DEFAULT '1',
    qiankuan_id int NULL
);

CREATE INDEX ix_guanlifei_year_plate ON T_cheliang_guanlifei_jilubiao_year (chepaiNO, jiaokuanyear);
CREATE INDEX ix_guanlifei_year_autoid ON T_cheliang_guanlifei_jilubiao_year (autoid);
